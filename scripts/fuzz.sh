#!/usr/bin/env bash
# Builds the fuzzing harnesses of tests/fuzz with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz, and runs each for SECONDS (default 60) on its
# seeds in tests/fuzz/corpus/<harness>/. What a run adds to the corpus goes to a temporary
# folder, never into the tree. Fails when a harness finds a fault; its input is kept in
# build-fuzz/findings/<harness>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUILLOS_FUZZ=ON -DQUILLOS_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz

work="$(mktemp -d "${TMPDIR:-/tmp}/quillos-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
status=0
for seeds in tests/fuzz/corpus/*/; do
  harness="$(basename "$seeds")"
  findings="build-fuzz/findings/$harness"
  mkdir -p "$work/$harness" "$findings"
  echo "fuzz: $harness for ${seconds}s" >&2
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/tests/fuzz/$harness" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work/$harness" "$seeds" 2>"$work/$harness.log"; then
    tail -n 40 "$work/$harness.log" >&2
    echo "fuzz: $harness found a fault; its input is in $findings/" >&2
    status=1
  else
    echo "fuzz: $harness: $(grep -o 'number_of_executed_units: *[0-9]*' "$work/$harness.log" | grep -o '[0-9]*$') inputs, no fault" >&2
  fi
done
exit "$status"
