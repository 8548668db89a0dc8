"""A note as a screen reader and a keyboard user meet it on a real X desktop:
the caption bar's icon and buttons are buttons that can be pressed, the text
is named after the note's caption, and the menu keys open the note's menu.
The overview is used by keyboard alone the same way."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import AccessibilityBus, find_accessible

CAPTION_BUTTONS = ("note menu", "roll up", "close")
SEARCH = "search Quillos"


def focused(node):
    """The (role, name) of every object below node that has the keyboard."""
    if node is None:
        return []
    own = [(node["role"], node["name"])] if node["focused"] else []
    return own + [found for child in node["children"] for found in focused(child)]


def stored_note(text, visible=True):
    return {"text": text, "left": 3000, "top": 3000, "width": 2055,
            "height": 1425, "visible": str(visible), "hasrung": "True"}


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def start(self, text, store=None):
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName,
            runtime_dir=self.desktop.new_runtime_dir()))
        write_store(quillos.store_path, store or {"Settings": {"Total": 1},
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

    def keyboard_on(self, quillos, role, name, within=()):
        """The program's tree once the object with role and name alone has the
        keyboard (besides the objects `within` that hold it)."""
        def tree():
            found = self.a11y.tree(quillos.pid)
            return found if focused(found) == [*within, (role, name)] else None
        return quillos.wait_for(tree, 10, f"the keyboard on the {role} {name!r}")

    def keyboard_in_search(self, quillos):
        """The item the keyboard left is still told as focused: the toolkit does not
        tell a screen reader that it lost the focus."""
        quillos.wait_for(lambda: ("text", SEARCH) in focused(self.a11y.tree(quillos.pid)),
                         10, "the keyboard in the search")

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
                self.keyboard_on(quillos, "push button", button)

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

    def test_the_overview_by_keyboard_alone(self):
        quillos = self.start(None, {
            "Settings": {"Total": 2, "showoverview": "True", "ovrtype": 2},
            "Quillo 1": stored_note("Shown one"),
            "Quillo 2": stored_note("Hidden one", visible=False)})
        overview = quillos.wait_window(" Quillos overview")
        self.desktop.activate(overview["id"])
        # It opens on its first note, which a screen reader reads at once.
        in_list = [("list", "")]
        self.keyboard_on(quillos, "list item", "Shown one", in_list)
        self.desktop.key("Down")
        tree = self.keyboard_on(quillos, "list item", "Hidden one", in_list)
        # The tool bar and the search stand above the list, and come before it.
        shown = find_accessible(tree, "filler", " Quillos overview")
        self.assertEqual([child["role"] for child in shown["children"]],
                         ["tool bar", "text", "notification", "list"])
        self.assertEqual(find_accessible(tree, "list item", "Hidden one")["description"], "hidden")
        self.assertEqual(find_accessible(tree, "list item", "Shown one")["description"], "")

        # The menu key opens the note's menu once; Escape closes it again.
        self.desktop.key("Menu")
        quillos.wait_for(quillos.popups, 10, "the note's menu on the menu key")
        self.desktop.key("Escape")
        quillos.close_popups()
        self.assertFalse(quillos.popups())

        # Back along the tab order, past the search, the tool bar's last button opens
        # the tray menu, as on a tray that the keyboard does not reach.
        self.desktop.activate(overview["id"])
        self.desktop.key("shift+Tab")
        self.keyboard_in_search(quillos)
        self.desktop.key("shift+Tab")
        quillos.wait_for(lambda: ("Quillos" in [name for _, name in focused(self.a11y.tree(quillos.pid))]),
                         10, "the keyboard on the Quillos button")
        self.desktop.key("space")
        quillos.wait_for(quillos.popups, 10, "the tray menu from the Quillos button")
        self.desktop.key("Escape")
        quillos.close_popups()

        # Forward again to the search, where typing tells how many notes are left;
        # Down goes to the first of them, whose Return brings it up.
        self.desktop.activate(overview["id"])
        self.desktop.key("Tab")
        self.keyboard_in_search(quillos)
        self.desktop.type_text("hidden")
        box = quillos.wait_for(lambda: find_accessible(self.a11y.tree(quillos.pid), "text", SEARCH),
                               10, "the search box")
        quillos.wait_for(lambda: find_accessible(self.a11y.tree(quillos.pid), "text", SEARCH)["description"]
                         == "1 of 2 found", 10, "the count of the notes found")
        # Its button that empties it has a name too.
        self.assertEqual([b["name"] for b in box["children"]], ["clear the search"])
        self.desktop.key("Down")
        self.keyboard_on(quillos, "list item", "Hidden one", in_list)
        self.desktop.key("Return")
        quillos.wait_window("Hidden one")
        # Escape empties the search first, then closes the window.
        self.desktop.activate(overview["id"])
        self.desktop.key("Escape")
        quillos.wait_for(lambda: "found" not in find_accessible(self.a11y.tree(quillos.pid), "text",
                                                                SEARCH)["description"], 10, "the search emptied")
        self.desktop.key("Escape")
        quillos.wait_window_gone(overview["id"])
        self.assertTrue(quillos.running())


if __name__ == "__main__":
    unittest.main()
