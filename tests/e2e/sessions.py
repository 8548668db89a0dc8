"""Whole desktop sessions on a `VirtualDesktop` made without icewm (start a
SessionBus first): the session manager with its window manager, panel and
settings daemon, logging in and out as a user does.

Every login of one `XfceSession` shares its home, settings and cache folders,
so the second login finds what the first one saved. The processes a session
starts are found by that home and stopped by pid."""

import os
import re
import signal
import subprocess
import tempfile
from pathlib import Path

from desktop import (DesktopError, Started, _stop_process, find_colour, quillos_binary, wait_until,
                     window_picture)

# No key agents: they would outlive the session.
XFCE_SESSION_CHANNEL = """\
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="startup" type="empty">
    <property name="ssh-agent" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
    <property name="gpg-agent" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
  </property>
</channel>
"""


# The sheet of the program's icon.
ICON_YELLOW = (255, 230, 60)


def opened_menu(desktop, spot, timeout=10):
    """Right-clicks at `spot` on the screen and returns the menu that opens
    there once it shows: a window the window manager leaves alone, too tall
    for a tool tip, that was not up before."""
    def menus():
        infos = (desktop.window_info(wid) for wid in desktop.top_level_windows())
        return {info["id"]: info for info in infos
                if info and info["viewable"] and info["override_redirect"] and info["height"] > 60}
    before = set(menus())
    desktop.xdotool("mousemove", str(spot[0]), str(spot[1]), "click", "3")
    opened = wait_until(lambda: [info for wid, info in menus().items() if wid not in before],
                        timeout, "the tray menu")
    if len(opened) != 1:
        raise DesktopError(f"more than one menu opened: {opened}")
    return opened[0]


def close_menu(desktop, menu, timeout=10):
    desktop.key("Escape")
    wait_until(lambda: not (desktop.window_info(menu["id"]) or {}).get("viewable"), timeout,
               "the tray menu to close")


def installed(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                            capture_output=True, text=True)
    return "install ok installed" in result.stdout


class XfceSession(Started):
    """The user's Xfce: each `login()` runs xfce4-session until `logout()`.
    Quillos starts at login through the autostart entry it writes itself."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.env = None
        self._session = None
        self._logins = 0

    def _start(self):
        self.folder = Path(tempfile.mkdtemp(prefix="xfce-", dir=self.desktop.tmp))
        self.config_home = self.folder / "config"
        channels = self.config_home / "xfce4" / "xfconf" / "xfce-perchannel-xml"
        channels.mkdir(parents=True)
        (channels / "xfce4-session.xml").write_text(XFCE_SESSION_CHANNEL)
        self.env = dict(self.desktop.env, HOME=str(self.folder / "home"),
                        XDG_CONFIG_HOME=str(self.config_home),
                        XDG_CACHE_HOME=str(self.folder / "cache"),
                        XDG_STATE_HOME=str(self.folder / "state"),
                        QT_QPA_PLATFORM="xcb")
        Path(self.env["HOME"]).mkdir()

    def scale(self, factor):
        """Xfce's window scaling, as its appearance settings set it, once the
        panel has taken it up: the settings daemon has published it then."""
        panel = lambda: self.run("xdotool", "search", "--onlyvisible", "--classname",
                                 "xfce4-panel").split()
        wid = wait_until(panel, 30, "the panel")[0]
        height = lambda: int(re.search(r"Height: (\d+)", self.run("xwininfo", "-id", wid)).group(1))
        before = height()
        self.run("xfconf-query", "-c", "xsettings", "-p", "/Gdk/WindowScalingFactor",
                 "-n", "-t", "int", "-s", str(factor))
        wait_until(lambda: height() >= factor * before, 30,
                   "the panel scaled")

    def tray_icon_spot(self, timeout=30):
        """The middle of Quillos's icon on the session's panels, found by the
        yellow of its sheet."""
        def found():
            for wid in self.run("xdotool", "search", "--onlyvisible", "--classname",
                                "xfce4-panel").split():
                info = self.desktop.window_info(int(wid))
                spots = info and find_colour(window_picture(self.desktop, int(wid)), ICON_YELLOW)
                if spots:
                    xs, ys = zip(*spots)
                    return (info["x"] + (min(xs) + max(xs)) // 2, info["y"] + (min(ys) + max(ys)) // 2)
            return None
        return wait_until(found, timeout, "Quillos's icon on a panel")

    def start_quillos(self):
        """Quillos started from the session, as from its menu."""
        return subprocess.Popen([str(quillos_binary())], env=self.env, cwd=self.env["HOME"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)

    @property
    def store_path(self):
        return self.config_home / "quillo32.ini"

    def start_at_login(self):
        """The entry "start at login" writes."""
        entry = self.config_home / "autostart" / "org.quillos.Quillos.desktop"
        entry.parent.mkdir(exist_ok=True)
        entry.write_text("[Desktop Entry]\nType=Application\nName=Quillos\n"
                         f'Exec="{quillos_binary()}"\n')

    def saved_session(self):
        """What the session manager saved at the last logout."""
        return "".join(path.read_text() for path in
                       (self.folder / "cache" / "sessions").glob("xfce4-session-*")
                       if path.suffix != ".bak")

    def login(self):
        self._logins += 1
        log = open(self.folder / f"session-{self._logins}.log", "wb")
        with log:
            self._session = subprocess.Popen(
                ["xfce4-session"], env=self.env, cwd=self.env["HOME"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True)

    def quillos_pids(self):
        """The copies of Quillos running in this session."""
        binary = str(quillos_binary().resolve())
        return [pid for pid in self._own_pids() if _exe(pid) == binary]

    def wait_quillos_up(self, timeout=30):
        """Waits until Quillos has loaded its notes: it takes its bus name."""
        def named():
            if self._session.poll() is not None:
                raise DesktopError("the session ended: " + self.log())
            return self.run("dbus-send", "--session", "--print-reply",
                            "--dest=org.freedesktop.DBus", "/",
                            "org.freedesktop.DBus.NameHasOwner",
                            "string:org.quillos.Quillos").endswith("true\n")
        wait_until(named, timeout, "Quillos to start in the session")

    def quillos_window(self, name, timeout=15):
        """A viewable window of the session's Quillos titled `name`."""
        def found():
            ids = [wid for pid in self.quillos_pids() for wid in self.desktop.x(
                "xdotool", "search", "--pid", str(pid), check=False).split()]
            infos = (self.desktop.window_info(int(wid)) for wid in ids)
            return next((info for info in infos if info and info["viewable"]
                         and info["name"] == name), None)
        return wait_until(found, timeout, f"window {name!r}")

    def notification_server_pid(self, timeout=30):
        """The process of the notification server, which the session's bus
        starts when a program first sends a notice."""
        def answered():
            reply = self.run("dbus-send", "--session", "--print-reply",
                             "--dest=org.freedesktop.DBus", "/",
                             "org.freedesktop.DBus.GetConnectionUnixProcessID",
                             "string:org.freedesktop.Notifications")
            return reply and int(reply.split()[-1])
        return wait_until(answered, timeout, "the notification server")

    def run(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True,
                              text=True, timeout=30).stdout

    def logout(self, timeout=30):
        """A normal logout, asked through the session's own command."""
        pids = self.quillos_pids()
        if not pids:
            raise DesktopError("no Quillos to read the session's address from")
        manager = _environ(pids[0]).get("SESSION_MANAGER")
        subprocess.run(["xfce4-session-logout", "--logout"],
                       env=dict(self.env, SESSION_MANAGER=manager),
                       capture_output=True, timeout=timeout)
        self._session.wait(timeout)

    def log(self):
        return (self.folder / f"session-{self._logins}.log").read_text(errors="replace")

    def close(self):
        if self._session is not None and self._session.poll() is None:
            self._session.kill()
            self._session.wait(5)
        for pid in self._own_pids():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def _own_pids(self):
        """Processes started for this session: they run with its home."""
        if self.env is None:
            return []
        return [int(entry.name) for entry in Path("/proc").iterdir()
                if entry.name.isdigit()
                and _environ(int(entry.name)).get("HOME") == self.env["HOME"]]


# A system bus of the shell's own: GNOME Shell will not run without one, and the machine's
# is not the test's to use.
SYSTEM_BUS_CONF = """\
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir={folder}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
    <allow own="*"/><allow user="*"/>
  </policy>
</busconfig>
"""
# The tray of StatusNotifierItems on, its first-login tour off, and the shell on the
# accessibility bus, which shows its menus' items and where they are.
GNOME_SETTINGS = """\
[org/gnome/shell]
enabled-extensions=['ubuntu-appindicators@ubuntu.com']
disable-user-extensions=false
welcome-dialog-last-shown-version='999'

[org/gnome/desktop/interface]
toolkit-accessibility=true
"""


class GnomeShell(Started):
    """GNOME Shell on X11 with its AppIndicator extension, as the tray, on
    `desktop` (start an AccessibilityBus first), with a system bus and
    settings of its own; stopped by pid on exit. `env` is the environment for
    programs of the session."""

    def __init__(self, desktop, start_timeout=60):
        self.desktop = desktop
        self.start_timeout = start_timeout
        self.proc = None
        self._bus = None

    def _start(self):
        folder = Path(tempfile.mkdtemp(prefix="gnome-", dir=self.desktop.tmp))
        (folder / "system.conf").write_text(SYSTEM_BUS_CONF.format(folder=folder))
        self._bus = subprocess.Popen(
            ["dbus-daemon", "--config-file", str(folder / "system.conf"), "--nofork",
             "--print-address=1"], env=self.desktop.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        address = self._bus.stdout.readline().decode().strip()
        if not address:
            raise DesktopError("the shell's system bus did not start")
        settings = folder / "config" / "glib-2.0" / "settings"
        settings.mkdir(parents=True)
        (settings / "keyfile").write_text(GNOME_SETTINGS)
        self.env = dict(self.desktop.env, DBUS_SYSTEM_BUS_ADDRESS=address,
                        XDG_CONFIG_HOME=str(folder / "config"), GSETTINGS_BACKEND="keyfile",
                        XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_TYPE="x11",
                        LIBGL_ALWAYS_SOFTWARE="1")
        self.log_path = folder / "shell.log"
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(["gnome-shell", "--x11", "--replace"], env=self.env,
                                         cwd=self.desktop.home, stdin=subprocess.DEVNULL,
                                         stdout=log, stderr=subprocess.STDOUT,
                                         start_new_session=True)
        wait_until(self._tray_up, self.start_timeout, "GNOME Shell's tray")

    def _tray_up(self):
        if self.proc.poll() is not None:
            raise DesktopError("gnome-shell ended:\n" + self.log_path.read_text(errors="replace"))
        reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/", "org.freedesktop.DBus.NameHasOwner",
                                "string:org.kde.StatusNotifierWatcher"],
                               env=self.env, capture_output=True, text=True, timeout=10)
        return reply.stdout.endswith("true\n")

    def icon_spot(self, top_bar_height=32, timeout=15):
        """The middle of Quillos's icon on the top bar, by the yellow of its sheet
        (which the shell draws a shade darker)."""
        def yellow(pixel):
            red, green, blue = pixel
            return red > 200 and green > 180 and blue < 100

        def found():
            width, _, data = window_picture(self.desktop, "root")
            spots = [(i // 3 % width, i // 3 // width) for i in range(0, width * top_bar_height * 3, 3)
                     if yellow(data[i:i + 3])]
            if not spots:
                return None
            xs, ys = zip(*spots)
            return ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
        return wait_until(found, timeout, "Quillos's icon on the top bar")

    def close(self):
        _stop_process(self.proc)
        _stop_process(self._bus)
        if self._bus is not None:
            self._bus.stdout.close()


def _environ(pid):
    try:
        raw = Path(f"/proc/{pid}/environ").read_bytes()
    except OSError:
        return {}
    pairs = (item.split(b"=", 1) for item in raw.split(b"\0") if b"=" in item)
    return {key.decode(errors="replace"): value.decode(errors="replace")
            for key, value in pairs}


def _exe(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None
