"""Services a desktop session has besides its display, for end-to-end tests:
a sound server whose only output is a null sink, a session bus, the
accessibility bus that screen readers use, a screen reader (Orca), a tray
host that speaks StatusNotifierItem and a notification server. Each one is started for a `VirtualDesktop` and puts
its address into the desktop's environment, so programs started on that
desktop afterwards use it; both stop their processes by pid when they end."""

import json
import os
import queue
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import unittest
from pathlib import Path

from desktop import DesktopError, Started, _stop_process, artifacts_dir, wait_until

# pyatspi comes with the system's Python, not with every interpreter.
SYSTEM_PYTHON = "/usr/bin/python3"
A11Y_TREE = Path(__file__).resolve().parent / "a11y_tree.py"
SNI_HOST = Path(__file__).resolve().parent / "sni_host.py"
NOTIFY_SERVER = Path(__file__).resolve().parent / "notify_server.py"
START_TIMEOUT = 15
# Where the program offers its commands on the session bus.
SERVICE = "org.quillos.Quillos"
PATH = "/org/quillos/Quillos"
INTERFACE = "org.quillos.Quillos"


class SoundServer(Started):
    """A sound server with one null sink: what programs play there can be
    seen as streams and recorded from the sink's monitor."""

    SINK = "nullsink"

    def __init__(self, desktop):
        self.desktop = desktop
        self._proc = None

    def _start(self):
        folder = Path(tempfile.mkdtemp(prefix="pulse-", dir=self.desktop.tmp))
        socket = folder / "native"
        env = dict(self.desktop.env, XDG_RUNTIME_DIR=str(folder))
        with open(folder / "pulse.log", "wb") as log:
            self._proc = subprocess.Popen(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                 "--use-pid-file=no",
                 "-L", f"module-native-protocol-unix socket={socket}",
                 "-L", f"module-null-sink sink_name={self.SINK}",
                 "-L", "module-always-sink"],
                env=env, stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
        self.desktop.env["PULSE_SERVER"] = f"unix:{socket}"

        def answers():
            if self._proc.poll() is not None:
                raise DesktopError("the sound server ended: "
                                   + (folder / "pulse.log").read_text())
            return self._pactl("info", check=False) is not None
        wait_until(answers, START_TIMEOUT, "the sound server")

    def close(self):
        _stop_process(self._proc)
        self.desktop.env.pop("PULSE_SERVER", None)

    def _pactl(self, *args, check=True):
        result = subprocess.run(["pactl", *args], env=self.desktop.env,
                                capture_output=True, text=True, timeout=10)
        if result.returncode != 0:
            if check:
                raise DesktopError(f"pactl {' '.join(args)}: {result.stderr}")
            return None
        return result.stdout

    def streams(self):
        """The streams playing into the sink now, each as {"corked": bool}."""
        out = self._pactl("list", "sink-inputs")
        return [{"corked": "Corked: yes" in block}
                for block in out.split("Sink Input #")[1:]]

    def record(self):
        """Starts recording what the sink carries; see `Recording`."""
        return Recording(self.desktop, f"{self.SINK}.monitor")


class Recording:
    """What a sink carries from now until `stop()`, as 16-bit mono samples at
    `RATE`. The sink renders ahead of time, so a recording catches a sound only
    when it runs from before the sound starts."""

    RATE = 22050

    def __init__(self, desktop, source):
        self._path = Path(tempfile.mkstemp(prefix="recording-", suffix=".raw",
                                           dir=desktop.tmp)[1])
        with open(self._path, "wb") as out:
            self._proc = subprocess.Popen(
                ["parec", f"--device={source}", "--raw", "--format=s16le",
                 "--channels=1", f"--rate={self.RATE}", "--latency-msec=20"],
                env=desktop.env, stdin=subprocess.DEVNULL, stdout=out,
                stderr=subprocess.DEVNULL, start_new_session=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        """Ends the recording and returns its samples."""
        # On SIGINT the recorder writes out what it holds before it ends.
        _stop_process(self._proc, signal.SIGINT)
        data = self._path.read_bytes()
        return memoryview(data[:len(data) // 2 * 2]).cast("h").tolist()

    @classmethod
    def loud_seconds(cls, samples, threshold=8000):
        """Seconds from the first to the last sample louder than
        `threshold`: 0 for silence, about the length of a sound played once,
        more for one that loops."""
        loud = [i for i, s in enumerate(samples) if abs(s) > threshold]
        return (loud[-1] - loud[0]) / cls.RATE if loud else 0.0


class SessionBus(Started):
    """A session bus of the desktop's own: programs started on the desktop
    afterwards talk over it, and nothing leaks to or from another bus."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._bus = None
        self._saved = ()  # the address it replaced, once it has

    def _start(self):
        folder = tempfile.mkdtemp(prefix="bus-", dir=self.desktop.tmp)
        self._bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:dir={folder}"],
            env=self.desktop.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            start_new_session=True)
        address = self._bus.stdout.readline().decode().strip()
        if not address:
            raise DesktopError("the session bus did not start")
        self._saved = (self.desktop.env.get("DBUS_SESSION_BUS_ADDRESS"),)
        self.desktop.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def close(self):
        _stop_process(self._bus)
        if self._bus is not None:
            self._bus.stdout.close()
        if self._saved:
            if self._saved[0] is None:
                self.desktop.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            else:
                self.desktop.env["DBUS_SESSION_BUS_ADDRESS"] = self._saved[0]
            self._saved = ()


class Bus:
    """Calls of the program's commands on the desktop's session bus, with busctl."""

    def __init__(self, desktop):
        self.desktop = desktop

    def call(self, method, signature="", *args, interface=INTERFACE):
        """busctl's result: (exit status, its JSON answer or its error text)."""
        result = subprocess.run(
            ["busctl", f"--address={self.desktop.env['DBUS_SESSION_BUS_ADDRESS']}",
             "--json=short", "call", SERVICE, PATH, interface, method,
             *([signature, *map(str, args)] if signature else [])],
            capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            return result.returncode, result.stderr.strip()
        return 0, json.loads(result.stdout) if result.stdout.strip() else None

    def captions(self, check=True):
        """The notes' captions; None when nothing answers and check is off."""
        status, answer = self.call("Get", "ss", INTERFACE, "Captions",
                                   interface="org.freedesktop.DBus.Properties")
        if status != 0:
            if check:
                raise AssertionError(f"Captions: {answer}")
            return None
        return answer["data"][0]["data"]

    def answers(self):
        """Whether the program has taken its name and answers on the bus."""
        return self.call("Ping", interface="org.freedesktop.DBus.Peer")[0] == 0


class AccessibilityBus(Started):
    """A session bus with the accessibility bus on it: programs started on the
    desktop afterwards publish their windows and controls, and `tree(pid)`
    reads them as a screen reader would."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._bus = SessionBus(desktop)
        self._launcher = None
        self._saved = None

    def _start(self):
        self._bus._start()
        self._saved = self.desktop.env.get("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")
        self.desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The launcher starts the accessibility bus and its registry as its own
        # children, in the process group it leads.
        self._launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            env=self.desktop.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        wait_until(self._launched, START_TIMEOUT, "the accessibility bus")

    def _launched(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            env=self.desktop.env, capture_output=True, timeout=10)
        return result.returncode == 0

    def close(self):
        if self._launcher is not None:
            try:
                os.killpg(self._launcher.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self._launcher.wait(5)
        self._bus.close()
        if self._saved is None:
            self.desktop.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        else:
            self.desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = self._saved

    def tree(self, pid):
        """The program's accessible objects as nested {"role", "name",
        "actions", "extents", "children"}, or None before it has published them."""
        result = subprocess.run([SYSTEM_PYTHON, str(A11Y_TREE), str(pid)],
                                env=self.desktop.env, capture_output=True,
                                text=True, timeout=30)
        if result.returncode != 0:
            raise DesktopError(f"reading the accessibility tree failed "
                               f"(is python3-pyatspi installed?):\n"
                               f"{result.stderr}")
        return json.loads(result.stdout)

    def press(self, pid, role, name):
        """Does the press action of the program's first object with `role`
        and `name`; False when there is no such object that can be pressed."""
        result = subprocess.run([SYSTEM_PYTHON, str(A11Y_TREE), str(pid),
                                 "press", role, name],
                                env=self.desktop.env, capture_output=True,
                                text=True, timeout=30)
        if result.returncode not in (0, 1):
            raise DesktopError(f"pressing {role} {name!r} failed:\n"
                               f"{result.stderr}")
        return result.returncode == 0


# Orca writes its debug log through a buffer of some kilobytes; opened again line by
# line, the log shows each utterance as it is spoken.
ORCA_CUSTOMIZATIONS = """
import orca.debug as debug
if debug.debugFile:
    debug.debugFile.flush()
    debug.debugFile = open(debug.debugFile.name, "a", buffering=1)
"""
# An utterance of several lines goes on over lines of the log of their own.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*\{", re.DOTALL)


class ScreenReader(Started):
    """Orca on the desktop's accessibility bus (start an `AccessibilityBus`
    and a `SoundServer` first), speaking through a speech-dispatcher of its
    own into the sound server. `said()` gives every utterance so far, exactly
    as spoken, from Orca's debug log. Orca runs once per user on the whole
    machine: with another one running, the tests that need it are skipped."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._speech = None
        self._orca = None
        self._log = None

    def _start(self):
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                capture_output=True, text=True)
        if others.returncode == 0:
            raise unittest.SkipTest(f"another Orca runs for this user: {others.stdout.split()}")
        folder = Path(tempfile.mkdtemp(prefix="orca-", dir=self.desktop.tmp))
        prefs = folder / "prefs"
        prefs.mkdir()
        (prefs / "orca-customizations.py").write_text(ORCA_CUSTOMIZATIONS)
        socket = folder / "speechd.sock"
        self.desktop.env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        with open(folder / "speechd.log", "wb") as log:
            self._speech = subprocess.Popen(
                ["speech-dispatcher", "--run-single", "--timeout", "0",
                 "--socket-path", str(socket), "--pid-file", str(folder / "speechd.pid")],
                env=self.desktop.env, stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(socket.exists, START_TIMEOUT, "speech-dispatcher")
        self._log = folder / "orca-debug.log"
        with open(folder / "orca.log", "wb") as log:
            self._orca = subprocess.Popen(
                ["orca", f"--debug-file={self._log}", "--user-prefs", str(prefs)],
                env=self.desktop.env, stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(lambda: any("Screen reader on" in u for u in self.said()),
                   START_TIMEOUT, "Orca to speak")

    def said(self):
        if self._log is None or not self._log.exists():
            return []
        text = self._log.read_text(errors="replace")
        return [m.group(1) for m in UTTERANCE.finditer(text)]

    def wait_said(self, text, since, timeout=15):
        """The utterances from index `since` on, once one of them holds `text`."""
        def heard():
            later = self.said()[since:]
            return later if any(text in u for u in later) else None
        try:
            return wait_until(heard, timeout, f"Orca to say {text!r}")
        except TimeoutError:
            raise AssertionError(f"Orca did not say {text!r}; it said {self.said()[since:]}") from None

    def close(self):
        _stop_process(self._orca)
        _stop_process(self._speech)
        self.desktop.env.pop("SPEECHD_ADDRESS", None)
        # What Orca saw and why it said what it said, for a test that failed.
        if self._log is not None and self._log.exists():
            shutil.copy(self._log, artifacts_dir() / "orca-debug.log")


class _BusHelper(Started):
    """A helper script of the tests on the desktop's session bus (start a
    SessionBus first), run with the system's Python, that prints "ready" and
    then one JSON line for each thing it has seen."""

    SCRIPT = None
    ARGS = ()

    def __init__(self, desktop):
        self.desktop = desktop
        self._proc = None
        self._reader = None
        self._lines = queue.Queue()

    def _start(self):
        self._proc = subprocess.Popen(
            [SYSTEM_PYTHON, str(self.SCRIPT), *self.ARGS], env=self.desktop.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True,
            start_new_session=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        if self._next_line(START_TIMEOUT) != "ready":
            raise DesktopError(f"{self.SCRIPT.name} did not start "
                               "(is python3-gi installed?)")

    def _read(self):
        for line in self._proc.stdout:
            self._lines.put(line.strip())

    def _next_line(self, timeout):
        try:
            return self._lines.get(timeout=timeout)
        except queue.Empty:
            return None

    def next_event(self, timeout, what):
        line = self._next_line(timeout)
        if line is None:
            raise TimeoutError(f"{what} within {timeout} s")
        return json.loads(line)

    def close(self):
        _stop_process(self._proc)
        if self._reader is not None:
            self._reader.join(5)  # it reads to the end of the output
        if self._proc is not None:
            self._proc.stdout.close()

    def _run(self, *args):
        result = subprocess.run([SYSTEM_PYTHON, str(self.SCRIPT), *args],
                                env=self.desktop.env, capture_output=True,
                                text=True, timeout=30)
        if result.returncode != 0:
            raise DesktopError(f"{self.SCRIPT.name} {' '.join(args)}:\n"
                               f"{result.stderr}")
        return result.stdout


class NotificationServer(_BusHelper):
    """A desktop's notification server: `next_event` gives each notice that
    a program shows ({"notify": id, "summary", "body", "actions", "hints",
    ...}) or closes ({"closed": id}), in order."""

    SCRIPT = NOTIFY_SERVER

    def __init__(self, desktop, capabilities=("actions", "body")):
        super().__init__(desktop)
        self.ARGS = ("serve", *capabilities)

    def invoke(self, notice, key):
        """The user chooses action `key` of notice `notice`."""
        self._run("invoke", str(notice), key)


class StatusNotifierHost(_BusHelper):
    """A tray on the desktop's session bus (start a SessionBus first) that
    speaks StatusNotifierItem, as the trays of today's desktops do: programs
    started afterwards register their items with it, and it reads their menus
    over D-Bus as such a tray would."""

    SCRIPT = SNI_HOST
    ARGS = ("watch",)

    def wait_item(self, timeout=15):
        """The next item that registers, as {"service", "path"}."""
        return self.next_event(timeout, "no item registered with the tray")

    def menu(self, item, about_to_show=True):
        """The item's menu path, tool tip (title, text) and, when it has a
        menu, its layout as nested {"id", "props", "children"}: as a host
        reads it when it opens the menu, or without telling it so, as a host
        reads it beforehand."""
        return json.loads(self._run("menu" if about_to_show else "layout",
                                    item["service"], item["path"]))

    def click(self, item, item_id):
        """Clicks entry `item_id` of the item's menu."""
        self._run("click", item["service"], item["path"], str(item_id))

    def press(self, item, method):
        """Tells the item of a click on its icon: "Activate" (left button),
        "SecondaryActivate" (middle) or "ContextMenu" (right)."""
        self._run("press", item["service"], item["path"], method)


def find_accessible(node, role, name=None):
    """The first object below `node` (itself included) with `role` and, if
    given, `name`; None when there is none."""
    if node is None:
        return None
    if node["role"] == role and (name is None or node["name"] == name):
        return node
    for child in node["children"]:
        found = find_accessible(child, role, name)
        if found:
            return found
    return None



def free_port():
    """A TCP port on the loopback that nothing listens on at the moment."""
    import socket
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class SyncthingPair(Started):
    """Two file sync instances that share one folder each with the other, on
    the loopback only: fixed device ids and addresses, no discovery, no
    relays, no upgrades. `folders` are the two folders to keep in step;
    files matching `ignore` stay out of it."""

    FOLDER_ID = "quillos-test"

    def __init__(self, tmp, folders, ignore=()):
        self.tmp = Path(tmp)
        self.folders = [Path(f) for f in folders]
        self.ignore = list(ignore)
        self._procs = [None, None]
        self.homes = [self.tmp / f"syncthing-{n}" for n in (0, 1)]
        self.ids = [None, None]
        self.ports = [None, None]
        self.gui_ports = [None, None]
        self.api_keys = [None, None]

    def _run(self, *args, timeout=30):
        return subprocess.run(["syncthing", *args], capture_output=True,
                              text=True, timeout=timeout, check=True,
                              env=self._env()).stdout

    @staticmethod
    def _env():
        return dict(os.environ, STNOUPGRADE="1", STNODEFAULTFOLDER="1")

    def _start(self):
        for n in (0, 1):
            self._run("generate", f"--home={self.homes[n]}",
                      "--no-default-folder", "--skip-port-probing")
            self.ids[n] = self._run("serve", f"--home={self.homes[n]}",
                                    "--device-id").strip()
            self.ports[n], self.gui_ports[n] = free_port(), free_port()
        for n in (0, 1):
            self._configure(n)
            folder = self.folders[n]
            (folder / ".stfolder").mkdir(parents=True, exist_ok=True)
            (folder / ".stignore").write_text("\n".join(self.ignore) + "\n")
        for n in (0, 1):
            with open(self.homes[n] / "serve.log", "wb") as log:
                self._procs[n] = subprocess.Popen(
                    ["syncthing", "serve", f"--home={self.homes[n]}",
                     "--no-browser", "--no-restart"],
                    env=self._env(), stdin=subprocess.DEVNULL, stdout=log,
                    stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(lambda: all(self.connected(n) for n in (0, 1)), 60,
                   "the two sync instances to connect")

    def _configure(self, n):
        import xml.etree.ElementTree as ET
        other = 1 - n
        path = self.homes[n] / "config.xml"
        tree = ET.parse(path)
        root = tree.getroot()
        device = ET.SubElement(root, "device", id=self.ids[other],
                               name=f"peer-{other}", compression="metadata",
                               introducer="false")
        ET.SubElement(device, "address").text = f"tcp://127.0.0.1:{self.ports[other]}"
        folder = ET.SubElement(root, "folder", id=self.FOLDER_ID,
                               label=self.FOLDER_ID, path=str(self.folders[n]),
                               type="sendreceive", rescanIntervalS="3600",
                               fsWatcherEnabled="true", fsWatcherDelayS="1")
        for device_id in self.ids:
            ET.SubElement(folder, "device", id=device_id)
        gui = root.find("gui")
        gui.find("address").text = f"127.0.0.1:{self.gui_ports[n]}"
        self.api_keys[n] = gui.find("apikey").text
        options = root.find("options")
        settings = {
            "listenAddress": f"tcp://127.0.0.1:{self.ports[n]}",
            "globalAnnounceEnabled": "false", "localAnnounceEnabled": "false",
            "relaysEnabled": "false", "natEnabled": "false",
            "urAccepted": "-1", "crashReportingEnabled": "false",
            "autoUpgradeIntervalH": "0", "startBrowser": "false",
            # A device resumed is dialled again at the next round, a minute by default:
            # as long as the wait for it.
            "reconnectionIntervalS": "1",
        }
        for key, value in settings.items():
            element = options.find(key)
            if element is None:
                element = ET.SubElement(options, key)
            element.text = value
        tree.write(path)

    def _rest(self, n, method, path):
        import urllib.request
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.gui_ports[n]}{path}", method=method,
            headers={"X-API-Key": self.api_keys[n]})
        with urllib.request.urlopen(request, timeout=5) as response:
            body = response.read()
        return json.loads(body) if body.strip() else None

    def connected(self, n):
        try:
            connections = self._rest(n, "GET", "/rest/system/connections")
        except OSError:
            return False
        return connections["connections"].get(
            self.ids[1 - n], {}).get("connected", False)

    def pause(self, sides=(0, 1)):
        """The two stop exchanging files, as two machines apart: paused on one side
        (`sides` (0,) or (1,)) the other is cut off all the same."""
        for n in sides:
            self._rest(n, "POST", f"/rest/system/pause?device={self.ids[1 - n]}")
        wait_until(lambda: not any(self.connected(n) for n in (0, 1)), 30,
                   "the sync to pause")

    def resume(self, sides=(0, 1)):
        for n in sides:
            self._rest(n, "POST", f"/rest/system/resume?device={self.ids[1 - n]}")
        wait_until(lambda: all(self.connected(n) for n in (0, 1)), 60,
                   "the sync to resume")

    def close(self):
        for proc in self._procs:
            _stop_process(proc)
