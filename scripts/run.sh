#!/usr/bin/env bash
# Builds Quillos if needed and runs it: on your display when you have one,
# otherwise on a virtual desktop of its own (Xvfb with a tray-capable window
# manager and a session bus), which stops again when Quillos ends.
# It installs and builds only what running needs, into build-run; the tests
# (scripts/test.sh) bring the rest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run
[ -f build-run/build.ninja ] \
  || cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build-run

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build-run/quillos
fi
# Prints the display number, how to give Quillos commands there, how to look
# at it and how to stop it; Ctrl+C lets Quillos save and exit, then the
# virtual desktop goes.
exec python3 tests/e2e/desktop.py run -- build-run/quillos
