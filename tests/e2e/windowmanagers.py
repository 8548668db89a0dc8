"""The window managers of today's desktops, each started on a `VirtualDesktop`
made without icewm (start a SessionBus first: some of them need one).

Each runs as its desktop runs it, with no configuration of ours beyond what
keeps a run quiet and the same every time (no compositing, no session manager,
and for i3 the few lines it cannot start without)."""

import subprocess
import tempfile
from pathlib import Path

from desktop import DesktopError, Started, _stop_process, wait_until

I3_CONFIG = """\
font pango:DejaVu Sans 9
focus_follows_mouse no
"""

# name: (Debian package, command line); the command may name {config}, a
# folder of the window manager's own.
COMMANDS = {
    "kwin": ("kwin-x11", ["kwin_x11", "--replace"]),
    "mutter": ("mutter", ["mutter", "--x11", "--replace", "--sm-disable"]),
    "xfwm4": ("xfwm4", ["xfwm4", "--replace", "--compositor=off",
                        "--sm-client-disable"]),
    "openbox": ("openbox", ["openbox", "--replace", "--sm-disable"]),
    "i3": ("i3-wm", ["i3", "-c", "{config}/i3.config"]),
}


class WindowManager(Started):
    """One of COMMANDS on `desktop`, stopped by pid on exit. It is ready when
    it has told the root window that it manages the screen."""

    def __init__(self, desktop, name, start_timeout=30):
        self.desktop = desktop
        self.name = name
        self.start_timeout = start_timeout
        self._proc = None

    def _start(self):
        config = Path(tempfile.mkdtemp(prefix=f"{self.name}-", dir=self.desktop.tmp))
        (config / "i3.config").write_text(I3_CONFIG)
        command = [part.format(config=config) for part in COMMANDS[self.name][1]]
        env = dict(self.desktop.env, XDG_CONFIG_HOME=str(config),
                   QT_QPA_PLATFORM="xcb", KWIN_COMPOSE="N")
        self.log_path = config / "wm.log"
        with open(self.log_path, "wb") as log:
            self._proc = subprocess.Popen(command, env=env, cwd=self.desktop.home,
                                          stdin=subprocess.DEVNULL, stdout=log,
                                          stderr=subprocess.STDOUT,
                                          start_new_session=True)
        wait_until(self._managing, self.start_timeout, f"{self.name} to manage the screen")

    def _managing(self):
        if self._proc.poll() is not None:
            raise DesktopError(f"{self.name} ended with {self._proc.returncode}:\n"
                               + self.log_path.read_text(errors="replace"))
        check = self.desktop.property("root", "_NET_SUPPORTING_WM_CHECK")
        return check is not None and "window id" in check

    def close(self):
        _stop_process(self._proc)


def installed(name):
    """Whether the Debian package of window manager `name` is installed."""
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", COMMANDS[name][0]],
                            capture_output=True, text=True)
    return "install ok installed" in result.stdout
