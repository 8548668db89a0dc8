"""The overview window of the real program on a real X desktop: opened from the
tray menu, a double click hides a note, and the shut-down stores its place."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import (Quillos, VirtualDesktop, find_colour, window_picture,
                     write_store)

TITLE = " Quillos overview"
# The back sheet of a shown note's item in the notes' light yellow; no other
# picture of the window has this colour. A hidden note's stack is washed out
# towards white, which has blue in it.
SHOWN_STACK = (224, 224, 0)
# 100, 80 pixels wide 320 × 200 (15 twips a pixel), in the list view.
PLACE = {"ovrl": "1500", "ovrt": "1200", "ovrw": "4800", "ovrh": "3000",
         "ovrtype": "2"}


def note(text, top):
    return {"text": text, "left": "9000", "top": str(top), "width": "2055",
            "height": "1425", "visible": "True"}


class OverviewTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def start(self, settings):
        """Starts a copy on a store with two shown notes and waits for its
        tray icon and both notes."""
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName,
            runtime_dir=self.desktop.new_runtime_dir()))
        write_store(quillos.store_path, {
            "Settings": dict(settings, Total="2"),
            "Quillo 1": note("first", 1500),
            "Quillo 2": note("second", 4500),
        })
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        for caption in ("first", "second"):
            quillos.wait_window(caption)
        return quillos

    def exit(self, quillos):
        quillos.open_tray_menu()
        self.desktop.key("x")  # the access key of "E&xit"
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        return quillos.read_store()["Settings"]

    def stack_of_first_item(self, quillos, overview, colour):
        """The middle of the first item's picture in `colour`, or None. In
        the list view the items' pictures are the leftmost stacks; the "new"
        button's stack lies further right on the tool bar."""
        spots = find_colour(window_picture(self.desktop, overview["id"]),
                            colour)
        if not spots:
            return None
        left = min(x for x, _ in spots)
        column = [(x, y) for x, y in spots if x < left + 16]
        top = min(y for _, y in column)
        first = [(x, y) for x, y in column if y < top + 16]
        return (sum(x for x, _ in first) // len(first),
                sum(y for _, y in first) // len(first))

    def blue_at(self, overview, spot):
        width, _, pixels = window_picture(self.desktop, overview["id"])
        return pixels[(spot[1] * width + spot[0]) * 3 + 2]

    def test_tray_opens_it_double_click_hides_a_note_exit_stores_it(self):
        quillos = self.start(PLACE)
        self.assertIsNone(quillos.find_window(TITLE))

        quillos.open_tray_menu()
        # about, settings, hide all, overview: separators are skipped.
        self.desktop.key("Down", "Down", "Down", "Down", "Return")
        overview = quillos.wait_window(TITLE)
        self.assertEqual((overview["width"], overview["height"]), (320, 200))

        spot = quillos.wait_for(
            lambda: self.stack_of_first_item(quillos, overview, SHOWN_STACK),
            10, "the first note's item")
        self.desktop.screenshot("overview.png")
        self.desktop.xdotool("mousemove", "--window", str(overview["id"]),
                             str(spot[0]), str(spot[1]),
                             "click", "--repeat", "2", "--delay", "80", "1")
        quillos.wait_for(lambda: quillos.find_window("first") is None, 10,
                         "the first note to hide")
        quillos.wait_for(lambda: self.blue_at(overview, spot) > 100, 10,
                         "the washed-out picture on the first item")
        self.assertIsNotNone(quillos.find_window("second"))
        self.desktop.screenshot("overview-note-hidden.png")

        settings = self.exit(quillos)
        self.assertEqual({key: settings.get(key) for key in PLACE}, PLACE)

    def test_minimised_at_exit_stores_its_normal_place(self):
        quillos = self.start(dict(PLACE, showoverview="True"))
        overview = quillos.wait_window(TITLE)
        self.desktop.xdotool("windowminimize", "--sync", str(overview["id"]))
        quillos.wait_window_gone(overview["id"])

        settings = self.exit(quillos)
        self.assertEqual({key: settings.get(key) for key in PLACE}, PLACE)


if __name__ == "__main__":
    unittest.main()
