"""A note as a screen reader and a keyboard user meet it on a real X desktop:
the caption bar's icon and buttons are buttons that can be pressed, the text
is named after the note's caption, and the menu keys open the note's menu."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import AccessibilityBus, find_accessible

CAPTION_BUTTONS = ("note menu", "roll up", "close")


def focused(node):
    """The (role, name) of every object below node that has the keyboard."""
    if node is None:
        return []
    own = [(node["role"], node["name"])] if node["focused"] else []
    return own + [found for child in node["children"] for found in focused(child)]


def stored_note(text):
    return {"text": text, "left": 3000, "top": 3000, "width": 2055,
            "height": 1425, "visible": "True", "hasrung": "True"}


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def start(self, text):
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName,
            runtime_dir=self.desktop.new_runtime_dir()))
        write_store(quillos.store_path, {"Settings": {"Total": 1},
                                         "Quillo 1": stored_note(text)})
        quillos.start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def published(self, quillos, role, name):
        """The program's tree once it holds an object with role and name."""
        def tree():
            found = self.a11y.tree(quillos.pid)
            return found if find_accessible(found, role, name) else None
        return quillos.wait_for(tree, 15, f"the {role} {name!r} to be published")

    def test_caption_buttons_and_the_text_for_screen_readers(self):
        quillos = self.start("Buy milk")
        note = quillos.wait_window("Buy milk")
        tree = self.published(quillos, "push button", "roll up")
        for name in CAPTION_BUTTONS:
            button = find_accessible(tree, "push button", name)
            self.assertIsNotNone(button, f"no button {name!r} in {tree}")
            self.assertIn("press", [a.lower() for a in button["actions"]])
        self.assertIsNotNone(find_accessible(tree, "text", "Buy milk"),
                             f"the note's text is not named: {tree}")

        # Pressed as a screen reader's user would, the button rolls the note up.
        self.assertTrue(self.a11y.press(quillos.pid, "push button", "roll up"))
        quillos.wait_for(
            lambda: self.desktop.window_info(note["id"])["height"] < note["height"] // 2,
            10, "the note to roll up")
        self.desktop.screenshot("a11y-rolled-up.png")
        self.assertIsNotNone(find_accessible(
            self.published(quillos, "push button", "roll down"),
            "push button", "roll down"))

    def test_the_keyboard_on_a_caption_button_for_screen_readers(self):
        quillos = self.start("Walk")
        note = quillos.wait_window("Walk")
        self.published(quillos, "push button", "roll up")
        self.desktop.activate(note["id"])
        # Shift+Tab leaves the text for the buttons, from the right; Tab walks back.
        for key, button in (("shift+Tab", "close"), ("shift+Tab", "roll up"),
                            ("shift+Tab", "note menu"), ("Tab", "roll up")):
            with self.subTest(key=key, button=button):
                self.desktop.key(key)
                quillos.wait_for(
                    lambda: focused(self.a11y.tree(quillos.pid)) == [("push button", button)],
                    10, f"the keyboard on {button!r} alone")

    def test_menu_keys_open_the_note_menu(self):
        quillos = self.start("Keys")
        note = quillos.wait_window("Keys")
        for key in ("shift+F10", "Menu"):
            with self.subTest(key=key):
                self.desktop.activate(note["id"])
                # A note activated takes typing into its text, not a button.
                self.desktop.type_text("!")
                quillos.wait_window("!Keys")
                self.desktop.key("BackSpace")
                self.desktop.key(key)
                quillos.wait_for(quillos.popups, 10, f"the note's menu on {key}")
                self.desktop.screenshot(f"a11y-menu-{key}.png")
                self.desktop.key("Escape")
                quillos.close_popups()
                self.assertTrue(quillos.running())


if __name__ == "__main__":
    unittest.main()
