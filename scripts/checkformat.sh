#!/usr/bin/env bash
# Checks that the C++ lines changed since .clang-format was set follow it, and shows what
# clang-format would make of those that do not. With --fix it formats them in place.
# Older lines keep their form: a change reformats only what it touches.
set -euo pipefail
cd "$(dirname "$0")/.."

base=$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)
if [ -z "$base" ]; then
  echo "checkformat: .clang-format has no history here (a shallow clone?); nothing checked" >&2
  exit 0
fi
fix=()
[ "${1:-}" = --fix ] && fix=(-i)

# What has changed since, committed or not, against the commit that set the style.
out=$(git diff -U0 --no-color "$base" -- '*.cpp' '*.h' | clang-format-diff-14 -p1 "${fix[@]}")
if [ -n "$out" ]; then
  printf '%s\n' "$out"
  echo "checkformat: these changed lines do not follow .clang-format; scripts/checkformat.sh --fix formats them" >&2
  exit 1
fi
