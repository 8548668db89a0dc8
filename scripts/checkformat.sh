#!/usr/bin/env bash
# Checks that every C++ file of the tree follows .clang-format, and shows what clang-format
# would make of those that do not. With --fix it formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
if ! clang-format-14 --dry-run -Werror "${files[@]}"; then
  echo "checkformat: these files do not follow .clang-format; scripts/checkformat.sh --fix formats them" >&2
  exit 1
fi
