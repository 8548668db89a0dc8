"""A Wayland desktop without a screen, for end-to-end tests: weston with its
headless back end. There the compositor places every window and tells no
program where it stands, as on any Wayland desktop.

`HeadlessWayland` offers what `Quillos` and the services need of a desktop:
`env` (WAYLAND_DISPLAY set, no DISPLAY, XDG_SESSION_TYPE=wayland, no session
bus), `runtime_dir`, `home` and `tmp`. Nothing of X is there; windows are
seen through the accessibility bus (services.AccessibilityBus).
"""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from desktop import DesktopError, Started, _stop_process, wait_until

SOCKET = "wayland-quillos"


class HeadlessWayland(Started):
    def __init__(self, width=1280, height=800, start_timeout=20):
        self.size = (width, height)
        self.start_timeout = start_timeout
        self.tmp = None
        self._weston = None

    def _start(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="quillos-wayland-"))
        self.runtime_dir = self.tmp / "runtime"
        self.runtime_dir.mkdir(mode=0o700)
        self.home = self.tmp / "home"
        self.home.mkdir()
        env = dict(os.environ)
        for var in ("DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER",
                    "DESKTOP_SESSION", "XAUTHORITY", "QT_QPA_PLATFORM"):
            env.pop(var, None)
        env.update(HOME=str(self.home), XDG_RUNTIME_DIR=str(self.runtime_dir),
                   XDG_SESSION_TYPE="wayland",
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.tmp}/no-bus")
        self.log_path = self.tmp / "weston.log"
        with open(self.log_path, "wb") as log:
            self._weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so",
                 f"--socket={SOCKET}", "--idle-time=0",
                 f"--width={self.size[0]}", f"--height={self.size[1]}"],
                env=env, cwd=self.home, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
        wait_until(self._listening, self.start_timeout, "weston")
        env["WAYLAND_DISPLAY"] = SOCKET
        self.env = env

    def _listening(self):
        if self._weston.poll() is not None:
            raise DesktopError(f"weston ended with {self._weston.returncode}:"
                               f"\n{self.log_path.read_text(errors='replace')}")
        return (self.runtime_dir / SOCKET).exists()

    def close(self):
        _stop_process(self._weston)
        if self.tmp is not None:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None
