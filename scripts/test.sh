#!/usr/bin/env bash
# Installs what is missing, checks that no sources include each other in a circle and that
# every C++ file follows .clang-format, builds, and runs every test: core, widgets
# (offscreen), end-to-end (the real program on a virtual X desktop the tests start
# themselves) and install (into a temporary prefix).
# Extra arguments go to ctest, e.g. `scripts/test.sh -L core` or `-R tray`.
# The core and widget tests then run again in build-asan, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where a memory error, a leak or undefined behaviour fails
# them; QUILLOS_SKIP_SANITIZERS=1 leaves that run out. Then each fuzzing harness runs for half
# a minute (scripts/fuzz.sh); QUILLOS_SKIP_FUZZ=1 leaves that out.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
python3 scripts/check_include_cycles.py
bash scripts/checkformat.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLOS_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2 "$@"

if [ "${QUILLOS_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLOS_WERROR=ON -DQUILLOS_SANITIZE=ON >/dev/null
  cmake --build build-asan
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j2 -LE 'e2e|bench|install|soak' "$@"
fi

if [ "${QUILLOS_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh 30
fi
