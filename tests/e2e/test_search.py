"""The overview's search on a real X desktop over a thousand notes: Ctrl+F on
a note opens it, typing leaves only the note that holds the word, Return
brings that note up; `quillos --find TEXT` opens it with that search."""

import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import (Quillos, VirtualDesktop, find_colour, window_picture,
                     write_store)
from services import Bus, SessionBus

TITLE = " Quillos overview"
NOTES = 1000
LOOKED_FOR = 617
DENTIST = "Zahnarzt Dienstag 10 Uhr, Karte mitnehmen"
# The caption shows the text's first 30 characters.
DENTIST_CAPTION = DENTIST[:30] + "..."
SHOPPING = "Einkauf: Äpfel, Brot"
WORDS = ("Arzt Termin Einkauf Milch Brot Rechnung Freitag Meeting Paket Post "
         "Geburtstag Geschenk Pass Miete Pflanzen Bahn Ideen Schlüssel").split()
# The back sheet of a hidden note's item, the notes' yellow washed out: only the
# items show it.
HIDDEN_STACK = (241, 241, 140)
# In the list view, 640 × 400 pixels at 15 twips a pixel: a column of small items.
PLACE = {"ovrl": "1500", "ovrt": "1200", "ovrw": "9600", "ovrh": "6000",
         "ovrtype": "2"}


def note(text, visible=False):
    return {"text": text, "left": "9000", "top": "3000", "width": "2055",
            "height": "1425", "visible": str(visible), "hasrung": "True"}


def text_of(slot):
    if slot == LOOKED_FOR:
        return DENTIST
    if slot == 1:
        return SHOPPING
    return " ".join(WORDS[(slot * k) % len(WORDS)] for k in range(1, 2 + slot % 7))


class SearchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.enterClassContext(SessionBus(cls.desktop))
        cls.bus = Bus(cls.desktop)

    def start(self):
        """A copy over a thousand notes, all hidden but the first."""
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName,
            runtime_dir=self.desktop.new_runtime_dir()))
        store = {"Settings": dict(PLACE, Total=str(NOTES))}
        for slot in range(1, NOTES + 1):
            store[f"Quillo {slot}"] = note(text_of(slot), visible=slot == 1)
        write_store(quillos.store_path, store)
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        quillos.wait_for(self.bus.answers, 15, "the commands on the bus")
        return quillos

    def hidden_items_extent(self, overview):
        """The width and height of what the hidden notes' items show."""
        spots = find_colour(window_picture(self.desktop, overview["id"]),
                            HIDDEN_STACK)
        if not spots:
            return 0, 0
        xs, ys = [x for x, _ in spots], [y for _, y in spots]
        return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

    def wait_one_item_left(self, quillos, overview):
        quillos.wait_for(lambda: 0 < max(self.hidden_items_extent(overview)) <= 16,
                         10, "one hidden note's item left in the list")

    def bring_up_first(self, quillos):
        self.desktop.key("Return")
        quillos.wait_window(DENTIST_CAPTION)

    def test_ctrl_f_on_a_note_then_typing_finds_the_one_note(self):
        quillos = self.start()
        shopping = quillos.wait_window(SHOPPING)
        self.desktop.activate(shopping["id"])
        self.desktop.key("ctrl+f")
        overview = quillos.wait_window(TITLE)
        # Every note listed, in more than one column.
        quillos.wait_for(lambda: self.hidden_items_extent(overview)[0] > 16, 10,
                         "the list of every note")

        self.desktop.type_text("zahn")
        self.wait_one_item_left(quillos, overview)
        self.desktop.screenshot("search-found.png")
        self.bring_up_first(quillos)

    def test_find_from_the_command_line(self):
        quillos = self.start()
        result = subprocess.run([str(quillos.binary), "--find", "ZAHNARZT dienstag"],
                                env=quillos.environment, capture_output=True,
                                text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        overview = quillos.wait_window(TITLE)
        self.wait_one_item_left(quillos, overview)
        # The keyboard is in the search, its text chosen: what is typed replaces it.
        self.desktop.type_text("x")
        quillos.wait_for(lambda: self.hidden_items_extent(overview) == (0, 0), 10,
                         "no note left")
        self.desktop.key("BackSpace")
        self.desktop.type_text("zahn")
        self.wait_one_item_left(quillos, overview)
        self.bring_up_first(quillos)


if __name__ == "__main__":
    unittest.main()
