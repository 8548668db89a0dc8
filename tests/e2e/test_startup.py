"""Start-up and shut-down of the real program on a real X desktop: splash, tray
icon and menu, Exit, termination signals, the refusal of a second copy, and the
message of the very first start."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import (Quillos, VirtualDesktop, _stop_process, quillos_binary,
                     wait_until, write_store)
from services import AccessibilityBus, StatusNotifierHost, find_accessible

# What an empty store holds after one run, "path" aside.
DEFAULT_SETTINGS = {
    "Total": "0", "font": "Arial", "fontsize": "10", "backcolor": "14",
    "forecolor": "0", "fontbold": "0", "fontitalic": "0",
    "confirmdelete": "True", "language": "0", "wave": "none",
    "repeatwave": "0", "defwidth": "0", "defheight": "0",
    "captionsize": "30", "showoverview": "False",
}
# The overview window keeps its place and view in [Settings] as well.
OVERVIEW_KEYS = {"ovrl", "ovrt", "ovrw", "ovrh", "ovrtype"}


class StartupTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def setUp(self):
        # A lock left behind by one test must fail that test only.
        self.runtime_dir = self.desktop.new_runtime_dir()

    def copy(self, role, config_home=None, binary=None):
        """A copy of the program, not yet started, whose log is named after
        the test and `role`."""
        return Quillos(self.desktop, name=f"{self._testMethodName}-{role}",
                       config_home=config_home, binary=binary,
                       runtime_dir=self.runtime_dir)

    def start(self, role, config_home=None):
        """Starts a copy that is cleaned up with the test."""
        return self.enterContext(self.copy(role, config_home)).start()

    def bring_up(self, quillos):
        """Clicks the splash away and waits until the tray icon is there."""
        quillos.dismiss_splash()

        def up():
            if quillos.find_window("Attention") or quillos.find_window("Aufgepasst"):
                self.fail(f"{quillos.name} took itself for a second copy")
            return quillos.find_tray_icon()
        return quillos.wait_for(up, 15, "the tray icon")

    def assert_exits(self, quillos, status):
        code = quillos.wait_exit()
        self.assertEqual(code, status, f"exit status of {quillos.name}; its "
                         f"log:\n{quillos.log()}")

    def assert_saved_settings(self, quillos, language="0"):
        store = quillos.read_store()
        self.assertEqual(set(store), {"Settings"}, "sections of the store")
        settings = dict(store["Settings"])
        path = settings.pop("path", None)
        overview = {k: settings.pop(k) for k in OVERVIEW_KEYS & set(settings)}
        self.assertIn(set(overview), (set(), OVERVIEW_KEYS),
                      "the overview stores all of its keys or none")
        self.assertEqual(settings, dict(DEFAULT_SETTINGS, language=language))
        self.assertEqual(path, str(quillos.binary.resolve().parent))

    def test_exit_from_tray_menu_saves_default_settings(self):
        quillos = self.start("only")
        self.bring_up(quillos)
        quillos.open_tray_menu()
        self.desktop.screenshot("tray-menu.png")
        self.desktop.key("x")  # the access key of "E&xit"
        self.assert_exits(quillos, 0)
        self.assert_saved_settings(quillos)

    def test_termination_signals_save_and_exit(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                with self.copy(sig.name) as quillos:
                    self.bring_up(quillos.start())
                    quillos.send_signal(sig)
                    self.assert_exits(quillos, 0)
                    self.assert_saved_settings(quillos)

    def test_second_copy_is_refused_in_the_stored_language(self):
        cases = [
            # stored language (None: empty store), title, name of screenshot
            (None, "Attention", "second-copy-en"),
            ("1", "Aufgepasst", "second-copy-de"),
        ]
        # The second copy runs from another folder: had it written "path",
        # the store would change even though the first copy wrote it before.
        elsewhere = Path(self.enterContext(tempfile.TemporaryDirectory()),
                         "quillos")
        try:
            os.link(quillos_binary(), elsewhere)
        except OSError:
            shutil.copy2(quillos_binary(), elsewhere)

        for language, title, case in cases:
            with self.subTest(language=language), \
                    self.copy(f"{case}-first") as first:
                if language is not None:
                    write_store(first.store_path,
                                {"Settings": {"language": language}})
                self.bring_up(first.start())
                before = first.store_bytes()

                with self.copy(f"{case}-second", first.config_home,
                               elsewhere) as second:
                    second.start().dismiss_splash()
                    box = second.wait_window(title)
                    self.assertIsNone(second.find_tray_icon())
                    self.desktop.screenshot(f"{case}.png")
                    self.desktop.activate(box["id"])
                    self.desktop.key("Return")
                    self.assert_exits(second, 1)
                self.assertEqual(first.store_bytes(), before,
                                 "the second copy wrote to the store")

                # The first copy goes on undisturbed; this time Exit is
                # chosen with the mouse, on the menu's last item.
                self.assertTrue(first.running())
                menu = first.open_tray_menu()
                self.desktop.click(menu["id"], menu["width"] // 2,
                                   menu["height"] - 8)
                self.assert_exits(first, 0)
                self.assert_saved_settings(first, language=language or "0")

    def test_copy_restarted_by_a_session_leaves_quietly(self):
        """A session saved by an earlier version restarts the program with
        `-session` beside its autostart entry: that copy never runs a second
        one, says nothing and takes no lock from the copy the entry starts."""
        first = self.start("running")
        self.bring_up(first)
        before = first.store_bytes()
        with_entry = Path(self.enterContext(tempfile.TemporaryDirectory()))
        entry = with_entry / "autostart" / "org.quillos.Quillos.desktop"
        entry.parent.mkdir()
        entry.write_text("[Desktop Entry]\nType=Application\nName=Quillos\n"
                         f"Exec={quillos_binary()}\n")
        fresh_runtime = self.desktop.new_runtime_dir()
        cases = [
            # what the restarted copy finds, its settings and runtime folders
            ("a copy running", first.config_home, self.runtime_dir),
            ("its autostart entry", with_entry, fresh_runtime),
        ]
        for finds, config_home, runtime_dir in cases:
            with self.subTest(finds=finds):
                restarted = self.enterContext(Quillos(
                    self.desktop, name=f"{self._testMethodName}-{finds}",
                    config_home=config_home, runtime_dir=runtime_dir,
                    args=("-session", "10abcdef_1234"))).start()
                # A message box would wait for its OK, and end with 1.
                self.assert_exits(restarted, 0)
        self.assertEqual(list(fresh_runtime.iterdir()), [],
                         "the restarted copy took the lock")
        self.assertEqual(first.store_bytes(), before)
        self.assertFalse((with_entry / "quillo32.ini").stat().st_size,
                         "the restarted copy wrote a store")
        self.assertTrue(first.running())

    def test_start_leaves_the_keyboard_with_the_terminal(self):
        """Started at login, say, while the user types into a terminal: the
        splash, the notes and the overview come up, and every key still goes
        into the terminal."""
        folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        typed = folder / "typed"
        terminal = subprocess.Popen(
            ["xterm", "-geometry", "40x5+700+600", "-e", "sh", "-c",
             f"cat > '{typed}'"], env=self.desktop.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(_stop_process, terminal)
        window = self.desktop.xdotool("search", "--sync", "--pid",
                                      str(terminal.pid)).split()[-1]
        self.desktop.activate(window)

        def active():
            return self.desktop.xdotool("getactivewindow").strip()
        quillos = self.copy("notes")
        write_store(quillos.store_path, {
            "Settings": {"Total": 2, "showoverview": "True"},
            "Quillo 1": {"text": "one", "left": 1500, "top": 1500,
                         "visible": "True"},
            "Quillo 2": {"text": "two", "left": 6000, "top": 1500,
                         "visible": "True"},
        })
        self.enterContext(quillos).start()
        self.desktop.type_text("start ")
        quillos.wait_for(quillos.find_splash, 15, "the splash")
        self.desktop.type_text("splash ")
        # The splash goes by itself: a click would give its place the focus.
        for caption in ("one", "two", " Quillos overview"):
            quillos.wait_window(caption, 20)
        self.desktop.type_text("notes")
        self.desktop.key("Return")
        try:
            wait_until(lambda: typed.read_text().endswith("\n"), 10, "the line typed")
        finally:
            self.desktop.screenshot("keyboard-stays-with-terminal.png")
        self.assertEqual(typed.read_text(), "start splash notes\n")
        self.assertEqual(active(), window)

        quillos.send_signal(signal.SIGTERM)
        self.assert_exits(quillos, 0)
        store = quillos.read_store()
        self.assertEqual([store[f"Quillo {n}"]["text"] for n in (1, 2)],
                         ["one", "two"])

    def test_copy_killed_outright_does_not_block_the_next_start(self):
        crashed = self.start("crashed")
        self.bring_up(crashed)
        crashed.send_signal(signal.SIGKILL)
        self.assert_exits(crashed, -signal.SIGKILL)

        restarted = self.start("restarted", config_home=crashed.config_home)
        self.bring_up(restarted)
        restarted.open_tray_menu()
        self.desktop.key("x")
        self.assert_exits(restarted, 0)
        self.assert_saved_settings(restarted)


FIRST_START = "Click its icon to make a new Quillo"
# Where the tray opens the menu on a click, as GNOME's does.
FIRST_START_MENU_CLICK = 'A click on its icon opens the menu, where "new" makes a new Quillo'


def names(node):
    """Every name in an accessibility tree."""
    if node is None:
        return []
    return [node["name"]] + [n for child in node["children"]
                             for n in names(child)]


class FirstStartTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def told(self, quillos, text=FIRST_START):
        return any(text in name
                   for name in names(self.a11y.tree(quillos.pid)))

    def run_once(self, role, config_home=None):
        """Starts a copy, and returns it running with its tray icon up."""
        quillos = self.enterContext(Quillos(
            self.desktop, name=f"first-start-{role}", config_home=config_home,
            runtime_dir=self.desktop.new_runtime_dir(), first_start=True)).start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def test_only_the_first_start_says_how_to_begin(self):
        first = self.run_once("first")
        first.wait_for(lambda: self.told(first), 10, "the first start's message")
        self.desktop.screenshot("first-start.png")
        # In a window a screen reader reads, with the keyboard on its named button, and
        # the keyboard's ways to the menu in its text.
        tree = self.a11y.tree(first.pid)
        self.assertTrue(any("quillos --overview" in name for name in names(tree)), names(tree))
        ok = find_accessible(tree, "push button", "OK")
        self.assertTrue(ok and ok["focused"], tree)
        self.desktop.key("Return")
        first.wait_for(lambda: not self.told(first), 10, "the message to close")
        self.assertEqual(first.choose_exit(), 0, first.log())

        # Whatever the store holds later, even nothing at all.
        for role, emptied in (("second", False), ("emptied", True)):
            with self.subTest(role=role):
                if emptied:
                    first.store_path.write_bytes(b"")
                later = self.run_once(role, config_home=first.config_home)
                time.sleep(3)  # the first start's message is up by then
                self.assertFalse(self.told(later))
                self.assertEqual(later.choose_exit(), 0, later.log())


    def test_first_start_on_gnome_says_a_click_opens_the_menu(self):
        tray = self.enterContext(StatusNotifierHost(self.desktop))
        quillos = self.enterContext(Quillos(
            self.desktop, name="first-start-gnome", runtime_dir=self.desktop.new_runtime_dir(),
            first_start=True,
            # GNOME's theme loads GTK into the program, which would stand for it on the
            # accessibility bus with an empty application of its own.
            env={"XDG_CURRENT_DESKTOP": "ubuntu:GNOME", "NO_AT_BRIDGE": "1"})).start()
        quillos.dismiss_splash()
        tray.wait_item()
        quillos.wait_for(lambda: self.told(quillos, FIRST_START_MENU_CLICK), 10,
                         "the first start's message")
        self.desktop.screenshot("first-start-gnome.png")
        self.assertFalse(self.told(quillos, FIRST_START))
        self.desktop.key("Return")
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())


if __name__ == "__main__":
    unittest.main()
