#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: core, widgets (offscreen)
# and end-to-end (the real program on a virtual X desktop the tests start themselves).
# Extra arguments go to ctest, e.g. `scripts/test.sh -L core` or `-R tray`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLOS_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j2 "$@"
