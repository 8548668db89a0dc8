"""A note coloured from its own menu on a real X desktop, by keyboard: the colour
stays through a restart while the other notes keep the settings' colour, and a
second machine that gets the store by rename shows it too. With a screen reader
running, the colours are heard by name, the note's own checked."""

import os
import shutil
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, window_picture, write_store
from services import AccessibilityBus, ScreenReader, SoundServer

# The caption bar's icon lies 2 pixels into the bar, which lies inside a frame
# of 4 pixels.
ICON_POINT = (4 + 2 + 8, 4 + 2 + 7)
# In the note's menu, as the arrow keys count: alarm, set on top, set size as
# default, hide, save as, on all workspaces, colour.
COLOUR_ITEM = 7
# In the colour menu, opened from the keyboard on its first entry, "as in the
# settings": below it the palette, light blue (9) ten entries further down.
LIGHT_BLUE_INDEX = 9
LIGHT_BLUE = (0, 0, 255)
LIGHT_YELLOW = (255, 255, 0)  # the settings' background of a new store
BRIGHT_WHITE_INDEX = 15       # the text colour that reads on light blue

NOTES = {
    "Settings": {"Total": 2},
    "Quillo 1": {"text": "Coloured", "visible": "True", "hasrung": "True",
                 "left": 1500, "top": 1500},
    "Quillo 2": {"text": "Plain", "visible": "True", "hasrung": "True",
                 "left": 6000, "top": 1500},
}


def background(quillos, caption):
    """The colour of a note's text, below its words: the middle of its lower
    half."""
    note = quillos.wait_window(caption)
    width, _, pixels = window_picture(quillos.desktop, note["id"])
    x, y = note["width"] // 2, note["height"] * 3 // 4
    offset = (y * width + x) * 3
    return tuple(pixels[offset:offset + 3])


def wait_background(quillos, caption, colour):
    quillos.wait_for(lambda: background(quillos, caption) == colour, 10,
                     f"{caption!r} in {colour}")


class NoteColourTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def start(self, role, store=None, config_home=None):
        quillos = self.enterContext(Quillos(
            self.desktop, name=f"{self._testMethodName}-{role}",
            config_home=config_home, runtime_dir=self.desktop.new_runtime_dir()))
        if store is not None:
            write_store(quillos.store_path, store)
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def exit(self, quillos):
        quillos.open_tray_menu()
        self.desktop.key("x")  # "E&xit"
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        return quillos.read_store()

    def test_colour_from_the_menu_stays_and_travels(self):
        here = self.start("here", NOTES)
        note = here.wait_window("Coloured")
        wait_background(here, "Plain", LIGHT_YELLOW)
        self.desktop.click(note["id"], *ICON_POINT)
        here.wait_for(here.popups, 10, "the note's menu")
        self.desktop.key(*["Down"] * COLOUR_ITEM, "Right")
        here.wait_for(lambda: len(here.popups()) == 2, 10, "the colour menu")
        self.desktop.key(*["Down"] * (1 + LIGHT_BLUE_INDEX), "Return")
        here.close_popups()
        wait_background(here, "Coloured", LIGHT_BLUE)
        self.assertEqual(background(here, "Plain"), LIGHT_YELLOW)
        self.desktop.screenshot("note-colour.png")

        store = self.exit(here)
        self.assertEqual(store["Quillo 1"]["backcolor"], str(LIGHT_BLUE_INDEX))
        self.assertEqual(store["Quillo 1"]["forecolor"], str(BRIGHT_WHITE_INDEX))
        self.assertNotIn("backcolor", store["Quillo 2"])
        self.assertNotIn("forecolor", store["Quillo 2"])

        again = self.start("restarted", config_home=here.config_home)
        wait_background(again, "Coloured", LIGHT_BLUE)
        wait_background(again, "Plain", LIGHT_YELLOW)
        self.desktop.screenshot("note-colour-restarted.png")
        written = self.exit(again)

        # The other machine has a note of its own; the sync tool renames the
        # store written here over its store.
        there = self.start("there", {
            "Settings": {"Total": 1},
            "Quillo 1": {"text": "Only there", "visible": "True", "hasrung": "True",
                         "left": 1500, "top": 6000}})
        there.wait_window("Only there")
        arriving = there.store_path.with_name(".syncing.quillo32.ini.tmp")
        shutil.copyfile(again.store_path, arriving)
        os.replace(arriving, there.store_path)
        wait_background(there, "Coloured", LIGHT_BLUE)
        wait_background(there, "Plain", LIGHT_YELLOW)
        self.desktop.screenshot("note-colour-second-machine.png")
        store = self.exit(there)
        coloured = next(section for section in store.values()
                        if section.get("text") == "Coloured")
        self.assertEqual(coloured["backcolor"], str(LIGHT_BLUE_INDEX))
        self.assertEqual(coloured["id"], written["Quillo 1"]["id"])


class NoteColourByEarTest(unittest.TestCase):
    """The colour menu with the screen reader Orca running: each entry is
    heard by its name, the note's own colours checked."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.enterClassContext(SoundServer(cls.desktop))
        cls.enterClassContext(AccessibilityBus(cls.desktop))
        cls.orca = cls.enterClassContext(ScreenReader(cls.desktop))

    def press(self, keys, heard):
        """Presses keys, and returns the utterance of Orca's that says `heard`
        once it has been said."""
        mark = len(self.orca.said())
        self.desktop.key(*keys)
        return [u for u in self.orca.wait_said(heard, mark) if heard in u][-1]

    def open_colour_menu(self, heard):
        self.press(["shift+F10"], "...")
        return self.press([*["Down"] * (COLOUR_ITEM - 1), "Right"], heard)

    def test_colour_menu_is_heard_by_name(self):
        for language, texts in ((0, ("as in the settings", "light blue")),
                                (1, ("wie in den Einstellungen", "hellblau"))):
            with self.subTest(language=language):
                quillos = self.enterContext(Quillos(
                    self.desktop, name=f"{self._testMethodName}-{language}",
                    runtime_dir=self.desktop.new_runtime_dir()))
                write_store(quillos.store_path,
                            dict(NOTES, Settings={"Total": 2, "language": language}))
                quillos.start().dismiss_splash()
                note = quillos.wait_window("Coloured")
                mark = len(self.orca.said())
                self.desktop.activate(note["id"])
                self.orca.wait_said("Coloured", mark)

                settings, light_blue = texts
                self.assertIn("checked", self.open_colour_menu(settings))
                self.assertNotIn("checked", self.press(["Down"] * (1 + LIGHT_BLUE_INDEX), light_blue))
                self.desktop.key("Return")
                quillos.close_popups()
                wait_background(quillos, "Coloured", LIGHT_BLUE)

                self.assertNotIn("checked", self.open_colour_menu(settings))
                self.assertIn("checked", self.press(["Down"] * (1 + LIGHT_BLUE_INDEX), light_blue))
                self.desktop.key("Escape", "Escape")
                quillos.close_popups()
                quillos.close()


if __name__ == "__main__":
    unittest.main()
