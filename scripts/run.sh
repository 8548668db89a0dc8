#!/usr/bin/env bash
# Builds Quillos if needed and runs it: on your display when you have one,
# otherwise on a virtual desktop of its own (Xvfb with a tray-capable window
# manager), which stops again when Quillos ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/quillos
fi
# Prints the display number, how to look at it and how to stop Quillos;
# Ctrl+C lets Quillos save and exit, then the virtual desktop goes.
exec python3 tests/e2e/desktop.py run -- build/quillos
