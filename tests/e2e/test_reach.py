"""Every control within reach of a screen reader and of the keyboard, on a
real desktop whose window manager draws title bars: the drop-down boxes tell
their values in both languages, a click where the accessibility tree places a
dialog's button presses that button, and without a tray the overview's menu
button takes the keyboard all the way to "Exit"."""

import signal
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import AccessibilityBus, find_accessible

# The settings dialog's drop-down boxes by their labels, with the value each
# shows with the default settings.
DROP_DOWNS = {
    0: ("Settings", {"Background": "light yellow", "Foreground": "black",
                     "Language": "English"}),
    1: ("Einstellungen", {"Hintergrund": "hellgelb", "Vordergrund": "schwarz",
                          "Sprache": "Deutsch"}),
}

# Each dialog, and the steps that open it: ("tray", n) or ("note", n) chooses
# the n-th item of the tray menu or of the note's menu (counted as the arrow
# keys count), ("press", dialog, button) presses a button of a dialog.
DIALOGS = (
    ("about Quillos...", (("tray", 1),)),
    ("Settings", (("tray", 2),)),
    ("select font", (("tray", 2), ("press", "Settings", "Font..."))),
    ("Alarm", (("note", 1),)),
)
# A note with an alarm ahead, for the alarm editor.
NOTE = {"text": "Dentist", "left": 3000, "top": 3000, "visible": "True",
        "date": "2099-01-01", "time": "09:00:00", "hasrung": "False"}


def all_of(node, role):
    if node is None:
        return []
    found = [node] if node["role"] == role else []
    return found + [n for child in node["children"] for n in all_of(child, role)]


def centre(node):
    x, y, width, height = node["extents"]
    return x + width // 2, y + height // 2


class ReachTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def start(self, language=0, notes=0):
        quillos = self.enterContext(Quillos(
            self.desktop, name=f"{self._testMethodName}-{language}",
            runtime_dir=self.desktop.new_runtime_dir()))
        write_store(quillos.store_path, {
            "Settings": {"language": language, "Total": notes},
            **{f"Quillo {n}": NOTE for n in range(1, notes + 1)}})
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def dialog(self, quillos, title):
        """The dialog's node in the tree, once its buttons are published."""
        def published():
            node = find_accessible(self.a11y.tree(quillos.pid), "dialog", title)
            return node if all_of(node, "push button") else None
        return quillos.wait_for(published, 15, f"the dialog {title!r}")

    def press_at(self, node):
        x, y = centre(node)
        self.desktop.xdotool("mousemove", "--sync", str(x), str(y),
                             "click", "1")

    def shown_titles(self, quillos):
        return sorted(info["name"] for info in map(self.desktop.window_info,
                                                   quillos.windows())
                      if info and info["viewable"] and info["name"])

    def open_dialog(self, quillos, title, steps):
        for kind, *step in steps:
            if kind == "tray":
                quillos.choose_tray_item(step[0])
            elif kind == "note":
                note = quillos.wait_window(NOTE["text"])
                self.desktop.click(note["id"], 14, 13)  # the note's icon
                quillos.wait_for(quillos.popups, 10, "the note's menu")
                self.desktop.key(*["Down"] * step[0], "Return")
            else:
                dialog, button = step
                quillos.wait_window(dialog)
                self.press_at(find_accessible(self.dialog(quillos, dialog),
                                              "push button", button))
        quillos.wait_window(title)
        return self.dialog(quillos, title)

    def test_drop_downs_tell_their_values(self):
        for language, (title, boxes) in DROP_DOWNS.items():
            with self.subTest(language=language):
                quillos = self.start(language)
                quillos.choose_tray_item(2)
                quillos.wait_window(title)
                dialog = self.dialog(quillos, title)
                told = {box["name"]: box["text"] for box in all_of(dialog, "combo box")}
                for label, value in boxes.items():
                    self.assertEqual(told.get(label), value, told)
                self.desktop.key("Escape")
                quillos.send_signal(signal.SIGTERM)
                self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def close_all(self, quillos, idle):
        """Escape closes dialog after dialog until none is left open."""
        while (shown := self.shown_titles(quillos)) != idle:
            self.desktop.key("Escape")
            quillos.wait_for(lambda: self.shown_titles(quillos) != shown, 10,
                             f"{shown[-1]!r} to close")

    def test_a_click_where_the_tree_places_a_button_presses_it(self):
        quillos = self.start(notes=1)
        quillos.wait_window(NOTE["text"])
        # The tray icon and the note have windows too.
        idle = self.shown_titles(quillos)
        for title, steps in DIALOGS:
            dialog = self.open_dialog(quillos, title, steps)
            # A disabled button ("Wave..." without a sound device) offers no press.
            buttons = [b["name"] for b in all_of(dialog, "push button")
                       if "Press" in b["actions"]]
            self.assertIn("OK", buttons)
            self.close_all(quillos, idle)
            for name in buttons:
                with self.subTest(dialog=title, button=name):
                    self.open_dialog(quillos, title, steps)
                    before = self.shown_titles(quillos)
                    self.press_at(find_accessible(self.dialog(quillos, title),
                                                  "push button", name))
                    # Pressed, it closes its dialog or opens another.
                    quillos.wait_for(lambda: self.shown_titles(quillos) != before,
                                     10, f"{name!r} of {title!r} to act")
                    self.close_all(quillos, idle)
        self.assertEqual(quillos.choose_exit(), 0, quillos.log())


class NoTrayKeyboardTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop(tray=False))
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def test_keyboard_alone_reaches_exit_from_the_overview(self):
        quillos = self.enterContext(Quillos(self.desktop, name="no-tray-keys"))
        write_store(quillos.store_path, {
            "Settings": {"Total": 1},
            "Quillo 1": {"text": "Keys", "visible": "False"}})
        quillos.start().dismiss_splash()
        message = quillos.wait_window("Attention", 20)
        self.desktop.activate(message["id"])
        self.desktop.key("Return")
        quillos.wait_window_gone(message["id"])
        overview = quillos.wait_window(" Quillos overview")

        tree = self.a11y.tree(quillos.pid)
        tools = [b for b in all_of(tree, "push button")
                 if "tool bar" in self.a11y_path(tree, b)]
        self.assertTrue(tools)
        self.assertTrue(all(b["name"] for b in tools), tools)
        menu_button = find_accessible(tree, "push button", "Quillos")
        self.assertIn("press", [a.lower() for a in menu_button["actions"]])

        self.desktop.activate(overview["id"])
        # Backwards from the list, past the search, the menu button is the next stop.
        self.desktop.key("shift+Tab", "shift+Tab")
        for key in ("Return", "space", "alt+Down"):
            with self.subTest(key=key):
                self.desktop.key(key)
                quillos.wait_for(quillos.popups, 10, f"the menu on {key}")
                self.desktop.key("Escape")
                quillos.close_popups()
        self.desktop.key("Return")
        quillos.wait_for(quillos.popups, 10, "the menu")
        self.desktop.key("x")
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    @staticmethod
    def a11y_path(node, target, path=()):
        """The roles from `node` down to `target`."""
        path = path + (node["role"],)
        if node is target:
            return path
        for child in node["children"]:
            found = NoTrayKeyboardTest.a11y_path(child, target, path)
            if found:
                return found
        return ()


if __name__ == "__main__":
    unittest.main()
