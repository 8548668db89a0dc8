"""A note coloured from its own menu on a real X desktop, by keyboard: the colour
stays through a restart while the other notes keep the settings' colour, and a
second machine that gets the store by rename shows it too."""

import os
import shutil
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, window_picture, write_store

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

    def background(self, quillos, caption):
        """The colour of a note's text, below its words: the middle of its
        lower half."""
        note = quillos.wait_window(caption)
        width, _, pixels = window_picture(self.desktop, note["id"])
        x, y = note["width"] // 2, note["height"] * 3 // 4
        offset = (y * width + x) * 3
        return tuple(pixels[offset:offset + 3])

    def wait_background(self, quillos, caption, colour):
        quillos.wait_for(lambda: self.background(quillos, caption) == colour,
                         10, f"{caption!r} in {colour}")

    def test_colour_from_the_menu_stays_and_travels(self):
        here = self.start("here", NOTES)
        note = here.wait_window("Coloured")
        self.wait_background(here, "Plain", LIGHT_YELLOW)
        self.desktop.click(note["id"], *ICON_POINT)
        here.wait_for(here.popups, 10, "the note's menu")
        self.desktop.key(*["Down"] * COLOUR_ITEM, "Right")
        here.wait_for(lambda: len(here.popups()) == 2, 10, "the colour menu")
        self.desktop.key(*["Down"] * (1 + LIGHT_BLUE_INDEX), "Return")
        here.close_popups()
        self.wait_background(here, "Coloured", LIGHT_BLUE)
        self.assertEqual(self.background(here, "Plain"), LIGHT_YELLOW)
        self.desktop.screenshot("note-colour.png")

        store = self.exit(here)
        self.assertEqual(store["Quillo 1"]["backcolor"], str(LIGHT_BLUE_INDEX))
        self.assertEqual(store["Quillo 1"]["forecolor"], str(BRIGHT_WHITE_INDEX))
        self.assertNotIn("backcolor", store["Quillo 2"])
        self.assertNotIn("forecolor", store["Quillo 2"])

        again = self.start("restarted", config_home=here.config_home)
        self.wait_background(again, "Coloured", LIGHT_BLUE)
        self.wait_background(again, "Plain", LIGHT_YELLOW)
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
        self.wait_background(there, "Coloured", LIGHT_BLUE)
        self.wait_background(there, "Plain", LIGHT_YELLOW)
        self.desktop.screenshot("note-colour-second-machine.png")
        store = self.exit(there)
        coloured = next(section for section in store.values()
                        if section.get("text") == "Coloured")
        self.assertEqual(coloured["backcolor"], str(LIGHT_BLUE_INDEX))
        self.assertEqual(coloured["id"], written["Quillo 1"]["id"])


if __name__ == "__main__":
    unittest.main()
