"""A real X desktop for driving Quillos from outside, as a user would.

`VirtualDesktop` starts Xvfb and icewm (a window manager whose taskbar holds an
XEmbed system tray); `Quillos` runs the program on it with its own settings
store and offers the few gestures the end-to-end tests need: clicks, keys,
signals, screenshots and reading the store back.

Only the standard library is used; the X side is done by shelling out to
Xvfb, icewm, setxkbmap, xdotool, xwininfo, xprop and import (ImageMagick).

Run as a script, `desktop.py run [--] COMMAND...` starts a virtual desktop,
runs COMMAND on it and tears the desktop down when COMMAND ends; scripts/run.sh
uses it on machines without a display.
"""

import configparser
import os
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]

# X tools answer in milliseconds; a call that takes this long means a hung
# server, and the test should fail rather than wait forever.
X_TOOL_TIMEOUT = 10
POLL_INTERVAL = 0.05


class DesktopError(RuntimeError):
    pass


def artifacts_dir():
    """Folder for screenshots and program logs, created on first use."""
    global _artifacts
    if _artifacts is None:
        given = os.environ.get("QUILLOS_ARTIFACTS")
        if given:
            _artifacts = Path(given)
            _artifacts.mkdir(parents=True, exist_ok=True)
        else:
            _artifacts = Path(tempfile.mkdtemp(prefix="quillos-artifacts-"))
    return _artifacts


_artifacts = None


def quillos_binary():
    return Path(os.environ.get("QUILLOS_BIN") or REPO / "build" / "quillos")


def wait_until(condition, timeout, what, interval=POLL_INTERVAL):
    """Polls `condition` until it returns something truthy and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _stop_process(proc, sig=signal.SIGTERM, timeout=5):
    """Ends one process we started, by its pid; escalates to SIGKILL."""
    if proc is None or proc.poll() is not None:
        return
    try:
        proc.send_signal(sig)
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(timeout)


# --- the settings store -------------------------------------------------------

_ESCAPES = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t",
            "v": "\v", '"': '"', "\\": "\\", "'": "'", "?": "?", ";": ";",
            ",": ",", "=": "="}


def _qt_ini_value(raw):
    """Decodes one value as Qt's INI reader does: quotes are removed, backslash
    escapes resolved, and unquoted commas split a string list (returned as a
    Python list). Everything comes back as text, as the store keeps it."""
    parts, cur, quoted, i = [], [], False, 0
    while i < len(raw):
        ch = raw[i]
        if ch == '"':
            quoted = not quoted
        elif ch == "\\" and i + 1 < len(raw):
            i += 1
            ch = raw[i]
            if ch == "x":
                digits = re.match(r"[0-9a-fA-F]{1,4}", raw[i + 1:])
                if digits:
                    cur.append(chr(int(digits.group(0), 16)))
                    i += len(digits.group(0))
            elif ch in "01234567":
                digits = re.match(r"[0-7]{1,3}", raw[i:])
                cur.append(chr(int(digits.group(0), 8)))
                i += len(digits.group(0)) - 1
            else:
                cur.append(_ESCAPES.get(ch, ch))
        elif ch == "," and not quoted:
            parts.append("".join(cur).strip())
            cur = []
        else:
            cur.append(ch)
        i += 1
    parts.append("".join(cur) if len(parts) == 0 else "".join(cur).strip())
    parts = [p[1:] if p.startswith("@@") else p for p in parts]
    return parts if len(parts) > 1 else parts[0]


def _qt_ini_key(raw):
    """Qt writes "Quillo 1" as "Quillo%201": other characters up to U+00FF as
    %XX (Latin-1), above it as %UXXXX, and "/" as a backslash."""
    raw = re.sub(r"%U([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), raw)
    return urllib.parse.unquote(raw, encoding="latin-1").replace("\\", "/")


def read_store(path):
    """The Qt INI store at `path` as {section: {key: value}}, names decoded
    ("Quillo 1", not "Quillo%201"), values as text; {} when the file is
    missing."""
    path = Path(path)
    if not path.exists():
        return {}
    parser = configparser.RawConfigParser(strict=False, delimiters=("=",),
                                          comment_prefixes=(";",),
                                          inline_comment_prefixes=None,
                                          default_section="\0none")
    parser.optionxform = str  # keys are case-sensitive in the store
    parser.read_string(path.read_text(encoding="utf-8"), source=str(path))
    return {_qt_ini_key(section): {_qt_ini_key(k): _qt_ini_value(v)
                                   for k, v in parser.items(section)}
            for section in parser.sections()}


def _qt_ini_escape_key(key):
    return "".join(
        "\\" if ch == "/" else
        ch if (ch.isascii() and ch.isalnum()) or ch in "_-." else
        f"%{ord(ch):02X}" if ord(ch) <= 0xFF else f"%U{ord(ch):04X}"
        for ch in key)


_CONTROL_ESCAPES = {"\0": "\\0", "\a": "\\a", "\b": "\\b", "\f": "\\f",
                    "\n": "\\n", "\r": "\\r", "\t": "\\t", "\v": "\\v",
                    '"': '\\"', "\\": "\\\\"}


def _qt_ini_escape_value(value):
    """The text form Qt writes for a string value, so that the program reads
    back exactly `value`."""
    value = str(value)
    if value.startswith("@"):
        value = "@" + value
    out, after_hex = [], False
    for ch in value:
        if after_hex and ch in "0123456789abcdefABCDEF":
            out.append(f"\\x{ord(ch):x}")
            continue
        after_hex = False
        if ch in _CONTROL_ESCAPES:
            out.append(_CONTROL_ESCAPES[ch])
            after_hex = ch == "\0"
        elif ord(ch) < 0x20:
            out.append(f"\\x{ord(ch):x}")
            after_hex = True
        else:
            out.append(ch)
    text = "".join(out)
    if any(c in value for c in ";,=") or text[:1] == " " or text[-1:] == " ":
        text = f'"{text}"'
    return text


def write_store(path, sections):
    """Writes {section: {key: value}} as a store the program reads back
    unchanged, e.g. to start it with language=1 or with notes; values are
    converted with str()."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    lines = []
    for section, values in sections.items():
        lines.append(f"[{_qt_ini_escape_key(section)}]")
        lines += [f"{_qt_ini_escape_key(k)}={_qt_ini_escape_value(v)}"
                  for k, v in values.items()]
        lines.append("")
    path.write_text("\n".join(lines), encoding="utf-8")


# --- the desktop ---------------------------------------------------------------

# A quiet taskbar: no clock, load meters or mail checks that draw on their own
# and make screenshots differ from run to run. The tray stays on.
ICEWM_PREFERENCES = """\
ShowTaskBar=1
TaskBarShowTray=1
TaskBarShowClock=0
TaskBarShowAPMStatus=0
TaskBarShowCPUStatus=0
TaskBarShowMEMStatus=0
TaskBarShowNetStatus=0
TaskBarShowMailboxStatus=0
TaskBarShowWorkspaces=0
TaskBarShowStartMenu=0
TaskBarShowWindowListMenu=0
TaskBarShowShowDesktopButton=0
ShowWelcome=0
ShowWorkspaceStatus=0
TaskBarDoubleHeight=0
"""


# icewm wraps every icon docked in its tray in a window of this name.
ICEWM_TRAY_EMBEDDER = "YXTrayEmbedder"


class Started:
    """A context manager for what starts helper processes: `_start()` on entry,
    `close()` on exit, and `close()` too when starting failed half-way."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()


class VirtualDesktop(Started):
    """Xvfb plus icewm on a display of their own; both stopped by pid on exit.

    `env` is what a program on this desktop runs with; `runtime_dir` is the
    per-user runtime folder shared by every program on it, so that the
    program's single-instance lock works across copies as on a real login.
    """

    def __init__(self, width=1280, height=800, depth=24, start_timeout=20,
                 icewm=True, tray=True):
        # Without icewm the desktop has no window manager: a test starts one of
        # its own (windowmanagers.py), once it has the services that one needs.
        # Without the tray, icewm runs without its taskbar, as a desktop with
        # no tray at all.
        self.icewm = icewm
        self.tray = tray
        self.size = (width, height)
        self.depth = depth
        self.start_timeout = start_timeout
        self.display = None
        self.tmp = None
        self._xvfb = None
        self._wm = None

    # lifecycle

    def _start(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="quillos-desktop-"))
        self.runtime_dir = self.tmp / "runtime"
        self.runtime_dir.mkdir(mode=0o700)
        self.home = self.tmp / "home"
        self.home.mkdir()
        icewm_cfg = self.tmp / "icewm"
        icewm_cfg.mkdir()
        self._write_icewm_preferences()

        read_fd, write_fd = os.pipe()
        try:
            with open(self.tmp / "xvfb.log", "wb") as log:
                self._xvfb = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                     f"{self.size[0]}x{self.size[1]}x{self.depth}",
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=[write_fd], stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL, stderr=log,
                    start_new_session=True)
            os.close(write_fd)
            write_fd = None
            self.display = ":" + self._read_display_number(read_fd)
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)

        env = dict(os.environ)
        # The desktop's language and its date forms are the program's: the
        # tests expect English and the stored forms unless they choose a locale.
        for var in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "DESKTOP_SESSION",
                    "XDG_SESSION_TYPE", "XAUTHORITY", "LANGUAGE", "LC_ALL",
                    "LC_MESSAGES", "LC_TIME"):
            env.pop(var, None)
        env["LANG"] = "C.UTF-8"
        env.update(DISPLAY=self.display, HOME=str(self.home),
                   XDG_RUNTIME_DIR=str(self.runtime_dir),
                   ICEWM_PRIVCFG=str(icewm_cfg),
                   # No session bus: nothing autolaunches one that outlives
                   # the run, and Qt falls back to the XEmbed tray.
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.tmp}/no-bus")
        self.env = env
        # A keyboard with the accented Latin letters on AltGr: xdotool types
        # them with their own keys. For a letter missing from the layout it
        # binds a spare key for a moment, and a program that reads the
        # keyboard map late sees the key unbound and loses the letter.
        self.x("setxkbmap", "-layout", "us", "-variant", "altgr-intl")
        if self.icewm:
            self._start_icewm()

    def _write_icewm_preferences(self):
        preferences = ICEWM_PREFERENCES
        if not self.tray:
            preferences = preferences.replace("ShowTaskBar=1", "ShowTaskBar=0")
        (self.tmp / "icewm" / "preferences").write_text(preferences)

    def _start_icewm(self, *args):
        with open(self.tmp / "icewm.log", "ab") as log:
            self._wm = subprocess.Popen(["icewm", *args], env=self.env,
                                        cwd=self.home,
                                        stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=log,
                                        start_new_session=True)
        wait_until(self._tray_ready, self.start_timeout, "icewm")

    def start_tray(self):
        """Gives a desktop made without a tray its tray, as a panel that
        comes up late does: icewm with its taskbar replaces the one without."""
        old, self.tray = self._wm, True
        self._write_icewm_preferences()
        self._start_icewm("--replace")
        _stop_process(old)

    def _read_display_number(self, fd):
        deadline = time.monotonic() + self.start_timeout
        data = b""
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if self._xvfb.poll() is not None or left <= 0:
                log = (self.tmp / "xvfb.log").read_text(errors="replace")
                raise DesktopError(f"Xvfb did not start:\n{log}")
            ready, _, _ = select.select([fd], [], [], min(left, 0.5))
            if ready:
                chunk = os.read(fd, 64)
                if not chunk:
                    continue
                data += chunk
        return data.decode().strip()

    def _tray_ready(self):
        if self._wm.poll() is not None:
            log = (self.tmp / "icewm.log").read_text(errors="replace")
            raise DesktopError(f"icewm ended with {self._wm.returncode}:\n{log}")
        if not self.tray:
            # The window manager has taken over once it says who it is.
            return self.property("root", "_NET_SUPPORTING_WM_CHECK") is not None
        # icewm makes this window when it takes the tray selection.
        return "YXTrayProxy" in self.x("xwininfo", "-root", "-children",
                                         check=False)

    def new_runtime_dir(self):
        """A fresh per-user runtime folder, as after a new login: copies
        started with it see no lock left behind by earlier ones."""
        return Path(tempfile.mkdtemp(prefix="runtime-", dir=self.tmp))

    @property
    def server_pids(self):
        """The process ids of the X server and of the window manager."""
        return self._xvfb.pid, self._wm.pid

    def close(self):
        _stop_process(self._wm)
        _stop_process(self._xvfb)
        if self.tmp is not None:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    # X tools

    def x(self, *cmd, check=True):
        """Runs an X tool on this display and returns its standard output."""
        result = subprocess.run(cmd, env=self.env, capture_output=True,
                                text=True, timeout=X_TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise DesktopError(f"{' '.join(cmd)} failed ({result.returncode}): "
                               f"{result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args):
        return self.x("xdotool", *args)

    def top_level_windows(self):
        """Ids of the root's children, top-most first (xwininfo lists them
        the reverse of the X server's stacking order)."""
        out = self.x("xwininfo", "-root", "-children")
        return [int(m.group(1), 16)
                for m in re.finditer(r"^\s+(0x[0-9a-f]+) ", out, re.M)]

    def window_info(self, wid):
        """Geometry, map state, override-redirect, name and parent of one
        window, or None when it no longer exists."""
        out = self.x("xwininfo", "-id", str(wid), "-children", "-stats",
                     check=False)
        # xwininfo asks the server more than once: a window that goes away in
        # between leaves its answer without the later fields.
        if "Window id:" not in out or "Map State:" not in out or "Parent window id:" not in out:
            return None
        field = lambda name: re.search(rf"{name}:\s*(.*)", out).group(1).strip()
        name = re.search(r'Window id: \S+ (?:"(.*)"|\()', out)
        parent = re.search(r'Parent window id: (0x[0-9a-f]+) (?:"(.*)"|\()', out)
        return {
            "id": wid,
            "name": name.group(1) if name else None,
            "parent": int(parent.group(1), 16),
            "parent_name": parent.group(2),
            "x": int(field("Absolute upper-left X")),
            "y": int(field("Absolute upper-left Y")),
            "width": int(field("Width")),
            "height": int(field("Height")),
            "viewable": field("Map State") == "IsViewable",
            "override_redirect": field("Override Redirect State") == "yes",
        }

    def property(self, wid, name):
        """Raw xprop text of one property, or None when the window lacks it;
        `wid` "root" reads the root window."""
        target = ["-root"] if wid == "root" else ["-id", str(wid)]
        out = self.x("xprop", *target, name, check=False)
        if not out or "not found" in out or "no such atom" in out:
            return None
        return out.split("=", 1)[1].strip() if "=" in out else out.strip()

    def click(self, wid, x, y, button=1):
        """Clicks at (x, y) inside window `wid`, through the X test extension
        like a real mouse."""
        self.xdotool("mousemove", "--window", str(wid), str(x), str(y),
                     "click", str(button))

    def key(self, *keys):
        """Types keys (xdotool names: "x", "Return", "ctrl+c") into whatever
        has the keyboard."""
        self.xdotool("key", "--delay", "30", *keys)

    def type_text(self, text):
        """Types `text` character by character, non-ASCII letters included,
        into whatever has the keyboard."""
        self.xdotool("type", "--delay", "30", text)

    def activate(self, wid):
        """Gives window `wid` the keyboard focus through the window manager."""
        self.xdotool("windowactivate", "--sync", str(wid))

    def screenshot(self, name):
        """Saves the whole screen as `name` in the artefacts folder."""
        path = artifacts_dir() / name
        self.x("import", "-window", "root", str(path))
        return path

    def drag(self, wid, x, y, to_x, to_y, button=1):
        """Presses `button` at (x, y) inside window `wid`, moves the pointer in
        one jump to (to_x, to_y), given relative to where the window was, and
        releases it there."""
        self.xdotool("mousemove", "--window", str(wid), str(x), str(y),
                     "mousedown", str(button),
                     "mousemove", "--window", str(wid), str(to_x), str(to_y),
                     "mouseup", str(button))

    def net_wm_state(self, wid):
        """The atoms of a window's _NET_WM_STATE, as a set of names."""
        raw = self.property(wid, "_NET_WM_STATE") or ""
        return {atom.strip() for atom in raw.split(",") if atom.strip()}

    def top_level_of(self, wid):
        """The root's child that holds window `wid`: its window manager frame,
        or the window itself when it has none. Its place in
        top_level_windows() is the window's place in the stacking order."""
        tops = set(self.top_level_windows())
        while wid not in tops:
            wid = self.window_info(wid)["parent"]
        return wid


# --- the program -------------------------------------------------------------

class Quillos:
    """One run of the program on a `VirtualDesktop`.

    Each run gets its own settings folder unless `config_home` is given, so a
    test can start a second copy on the same store. The runtime folder, where
    the single-instance lock lives, is the desktop's unless `runtime_dir`
    gives another (see VirtualDesktop.new_runtime_dir). `wrapper` is a
    command the program is started through (it must exec the program, so the
    pid stays the program's). `env` changes the program's environment (None
    removes a variable); by default it runs on the X server. `args` are its
    command line. stdout and stderr go to `<name>.log` in the artefacts folder.
    Unless `first_start` is set, a run with no store of its own starts on an
    empty one, as every start but the very first does: that one says how to
    begin in a message of its own.
    """

    STORE_NAME = "quillo32.ini"

    def __init__(self, desktop, name="quillos", config_home=None, binary=None,
                 runtime_dir=None, wrapper=(), env=None, args=(), first_start=False):
        self.desktop = desktop
        self.args = [str(arg) for arg in args]
        self.first_start = first_start
        self.runtime_dir = Path(runtime_dir or desktop.runtime_dir)
        self.name = name
        self.binary = Path(binary or quillos_binary())
        self.wrapper = [str(part) for part in wrapper]
        self._own_config = config_home is None
        self.config_home = Path(config_home or tempfile.mkdtemp(
            prefix="quillos-config-"))
        # What the program keeps outside the store's folder, shared by the copies
        # that share the store's folder.
        self.state_home = self.config_home.with_name(
            self.config_home.name + "-state")
        self.proc = None
        self.log_path = artifacts_dir() / f"{name}.log"
        self.env_changes = dict({"QT_QPA_PLATFORM": "xcb"}, **(env or {}))

    @property
    def store_path(self):
        return self.config_home / self.STORE_NAME

    @property
    def pid(self):
        return self.proc.pid

    @property
    def environment(self):
        """The environment the program runs with."""
        env = dict(self.desktop.env, XDG_CONFIG_HOME=str(self.config_home),
                   XDG_STATE_HOME=str(self.state_home),
                   XDG_RUNTIME_DIR=str(self.runtime_dir))
        for name, value in self.env_changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def start(self):
        if not os.access(self.binary, os.X_OK):
            raise DesktopError(f"no program at {self.binary} (set QUILLOS_BIN)")
        if not (self.first_start or self.store_path.exists()
                or self.store_path.is_symlink()):
            self.store_path.parent.mkdir(parents=True, exist_ok=True)
            self.store_path.write_bytes(b"")
        env = self.environment
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen([*self.wrapper, str(self.binary),
                                          *self.args],
                                         env=env,
                                         cwd=self.desktop.home,
                                         stdin=subprocess.DEVNULL, stdout=log,
                                         stderr=subprocess.STDOUT,
                                         start_new_session=True)
        return self

    def __enter__(self):
        return self  # started by start(), so a test can prepare the store first

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Kills the program if a test left it running, and removes its
        settings folder if it made one."""
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(5)
        if self._own_config:
            shutil.rmtree(self.config_home, ignore_errors=True)
            shutil.rmtree(self.state_home, ignore_errors=True)

    # state

    def running(self):
        return self.proc.poll() is None

    def log(self):
        return self.log_path.read_text(errors="replace")

    def wake_ups(self, seconds):
        """How often a second the program woke up over `seconds`: its
        threads' context switches, voluntary or not, counted by the kernel."""
        def switches():
            total = 0
            for status in Path(f"/proc/{self.pid}/task").glob("*/status"):
                try:
                    lines = status.read_text().splitlines()
                except OSError:  # a thread that ended meanwhile
                    continue
                for line in lines:
                    key, _, value = line.partition(":")
                    if key.endswith("ctxt_switches"):
                        total += int(value)
            return total
        before = switches()
        time.sleep(seconds)
        return (switches() - before) / seconds

    def read_store(self):
        return read_store(self.store_path)

    def store_bytes(self):
        """The store file's exact content, or None when there is none."""
        try:
            return self.store_path.read_bytes()
        except FileNotFoundError:
            return None

    def _check_alive(self):
        if self.proc.poll() is not None:
            raise DesktopError(f"{self.name} ended with {self.proc.returncode};"
                               f" log:\n{self.log()}")

    # windows

    def windows(self):
        """Ids of every X window carrying this process's pid (_NET_WM_PID),
        top-level or not (the tray icon is embedded in the taskbar)."""
        self._check_alive()
        out = self.desktop.x("xdotool", "search", "--pid", str(self.pid),
                             check=False)
        return [int(w) for w in out.split()]

    def windows_named(self, name):
        """Infos of every window of this process titled `name`, shown or not
        (a hidden window keeps its title)."""
        infos = (self.desktop.window_info(wid) for wid in self.windows())
        return [info for info in infos if info and info["name"] == name]

    def find_window(self, name):
        """A viewable window of this process titled `name`, or None."""
        return next((info for info in self.windows_named(name)
                     if info["viewable"]), None)

    def wait_window(self, name, timeout=15):
        return self.wait_for(lambda: self.find_window(name), timeout,
                          f"window {name!r}")

    def wait_window_gone(self, wid, timeout=10):
        def gone():
            if not self.running():
                return True
            info = self.desktop.window_info(wid)
            return info is None or not info["viewable"]
        self.wait_for(gone, timeout, f"window {wid:#x} to close")

    def find_splash(self):
        """The splash, titled with its greeting, in either language, or None."""
        for greeting in ("Welcome to...", "Willkommen zu..."):
            splash = self.find_window(f"{greeting} QUILLOS")
            if splash:
                return splash
        return None

    def dismiss_splash(self, timeout=15):
        """Waits for the splash and clicks it away; returns its window info."""
        splash = self.wait_for(self.find_splash, timeout, "the splash")
        self.desktop.click(splash["id"], splash["width"] // 2,
                           splash["height"] // 2)
        self.wait_window_gone(splash["id"])
        return splash

    def find_tray_icon(self):
        """The tray icon once the tray has embedded and mapped it, else None.

        Qt puts _XEMBED_INFO on every window it makes, so that alone does not
        tell the icon; the icon is the one icewm's tray has taken in."""
        for wid in self.windows():
            info = self.desktop.window_info(wid)
            if (info and info["viewable"]
                    and info["parent_name"] == ICEWM_TRAY_EMBEDDER
                    and self.desktop.property(wid, "_XEMBED_INFO") is not None):
                return info
        return None

    def wait_tray_icon(self, timeout=15):
        return self.wait_for(self.find_tray_icon, timeout, "the tray icon")

    def popups(self):
        """Viewable override-redirect top-level windows of this process:
        open menus (and tool tips)."""
        own = set(self.windows())
        found = []
        for wid in self.desktop.top_level_windows():
            if wid in own:
                info = self.desktop.window_info(wid)
                if info and info["viewable"] and info["override_redirect"]:
                    found.append(info)
        return found

    def click_tray_icon(self, button=1):
        """Clicks the tray icon: button 1 is the left one, 3 the right one."""
        icon = self.wait_tray_icon()
        self.desktop.click(icon["id"], icon["width"] // 2, icon["height"] // 2,
                           button=button)

    def open_tray_menu(self, timeout=10):
        """Right-clicks the tray icon and returns the menu's window info.

        A click that lands while the window manager still holds the pointer
        (right after it closed or hid a window) never reaches the icon; a user
        clicks again, and so does this, once."""
        self.click_tray_icon(button=3)
        try:
            return wait_until(self.popups, 3, "the tray menu")[-1]
        except TimeoutError:
            self.click_tray_icon(button=3)
        return self.wait_for(self.popups, timeout, "the tray menu")[-1]

    def close_popups(self, timeout=10):
        """Waits until no menu of this process is open any more."""
        self.wait_for(lambda: not self.popups(), timeout, "the menu to close")

    def choose_tray_item(self, position):
        """Chooses the `position`-th item of the tray menu (1 is the top one;
        separators do not count) with the keyboard: most items have no access
        key, and the keyboard does not depend on the height of an item."""
        self.open_tray_menu()
        self.desktop.key(*["Down"] * position, "Return")
        self.close_popups()

    def choose_exit(self):
        """Chooses "Exit" from the tray menu, by its access key, and returns
        the exit status."""
        self.open_tray_menu()
        self.desktop.key("x")
        return self.wait_exit()

    def wait_for(self, condition, timeout, what):
        """wait_until, plus a screenshot of the moment it gave up."""
        try:
            return wait_until(condition, timeout, f"{what} of {self.name}")
        except TimeoutError as timeout_error:
            shot = self.desktop.screenshot(f"{self.name}-timeout.png")
            raise TimeoutError(f"{timeout_error} (screen: {shot})") from None

    # input and ending

    def send_signal(self, sig):
        self.proc.send_signal(sig)

    def wait_exit(self, timeout=15):
        """Waits for the program to end and returns its exit status."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"{self.name} still running after {timeout} s;"
                               f" log:\n{self.log()}") from None


# --- what a window shows ----------------------------------------------------------

def window_picture(desktop, wid):
    """What window `wid` shows now, as (width, height, RGB bytes row by row)."""
    out = subprocess.run(["import", "-window", str(wid), "-depth", "8", "ppm:-"],
                         env=desktop.env, capture_output=True,
                         timeout=X_TOOL_TIMEOUT, check=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
    if not header:
        raise DesktopError(f"no picture of window {wid:#x}")
    width, height = int(header.group(1)), int(header.group(2))
    return width, height, out[header.end():header.end() + width * height * 3]


def find_colour(picture, rgb):
    """Every (x, y) of `picture` whose pixel is exactly `rgb`, row by row."""
    width, height, data = picture
    wanted = bytes(rgb)
    return [(i // 3 % width, i // 3 // width)
            for i in range(0, width * height * 3, 3) if data[i:i + 3] == wanted]


# --- command line: run a program on a virtual desktop ---------------------------

def run(command):
    """Runs `command` on a fresh virtual desktop until it ends.

    The program keeps the caller's own store (it is a real run, not a test);
    the desktop gives it a session bus and a runtime folder of its own, as a
    login would, so that the program's commands reach it there. SIGINT,
    SIGTERM and SIGHUP are passed to the program so it can save before the
    desktop goes away.
    """
    from services import SessionBus  # it builds on this module
    with VirtualDesktop() as desktop, SessionBus(desktop):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        session = {name: desktop.env[name] for name in
                   ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")}
        env.update(session)
        proc = subprocess.Popen(command, env=env, start_new_session=True)
        forward = lambda sig, _frame: proc.send_signal(sig)
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, forward)
        there = " ".join(f"{name}={shlex.quote(value)}" for name, value in session.items())
        program = shlex.quote(os.path.abspath(shutil.which(command[0]) or command[0]))
        print(f"{Path(command[0]).name} is running on the virtual display "
              f"{desktop.display} (pid {proc.pid}).\n"
              f"  Commands: {there} {program} --new\n"
              f"  See it:   DISPLAY={desktop.display} import -window root "
              f"/tmp/quillos.png\n"
              f"  Stop it:  Ctrl+C here, or kill {proc.pid}", flush=True)
        status = proc.wait()
    return status if status >= 0 else 128 - status


def main(argv):
    if len(argv) >= 2 and argv[0] == "run":
        command = argv[2:] if argv[1] == "--" else argv[1:]
        if command:
            return run(command)
    print("usage: desktop.py run [--] COMMAND [ARG...]", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
