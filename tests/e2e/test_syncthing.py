"""Two machines in one: two Quillos, each with a home of its own, whose
configuration folders a real file sync tool keeps in step over the loopback.
A note made on one appears on the other, an edit travels, edits made on both
while the sync is paused are both kept once it resumes, and a deletion stays."""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, wait_until, write_store
from services import SyncthingPair

# How long a change may take to travel: the tool waits a second for the
# folder to settle, then sends; Quillos looks a moment after the file lands.
TRAVEL = 30
CLOSE_FROM_RIGHT = 14  # the caption bar's close button, from the right edge

START = {
    "Settings": {"Total": 2, "confirmdelete": "False"},
    "Quillo 1": {"text": "Alpha", "visible": "True", "hasrung": "True",
                 "left": 1500, "top": 1500},
    "Quillo 2": {"text": "Beta", "visible": "True", "hasrung": "True",
                 "left": 6000, "top": 1500},
}


@unittest.skipUnless(shutil.which("syncthing"),
                     "syncthing is not installed (scripts/setup.sh installs it)")
class SyncthingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A screen for each machine: the notes of both sit at the same places.
        cls.screens = [cls.enterClassContext(VirtualDesktop()) for _ in (0, 1)]

    def setUp(self):
        self.tmp = Path(self.enterContext(tempfile.TemporaryDirectory(
            prefix="quillos-sync-")))
        homes = [self.tmp / "desktop", self.tmp / "laptop"]
        write_store(homes[0] / "quillo32.ini", START)
        homes[1].mkdir()
        self.sync = self.enterContext(SyncthingPair(
            self.tmp, homes, ignore=["quillo32.ini.recovery"]))
        stores = [home / "quillo32.ini" for home in homes]
        wait_until(lambda: stores[1].exists()
                   and stores[1].read_bytes() == stores[0].read_bytes(),
                   TRAVEL, "the store on the laptop")
        self.machines = [self.enterContext(Quillos(
            screen, name=f"syncthing-{home.name}", config_home=home,
            runtime_dir=screen.new_runtime_dir()))
            for screen, home in zip(self.screens, homes)]
        for quillos in self.machines:
            quillos.start().dismiss_splash()
            quillos.wait_window("Alpha")

    def type_into(self, quillos, title, text, result=None):
        note = quillos.wait_window(title)
        quillos.desktop.click(note["id"], note["width"] // 2,
                              note["height"] * 2 // 3)
        quillos.desktop.key("ctrl+End")
        quillos.desktop.type_text(text)
        return quillos.wait_window(result or title + text)

    def save_all(self, quillos):
        quillos.choose_tray_item(5)

    def shows(self, quillos, *titles):
        return all(quillos.find_window(title) for title in titles)

    def test_notes_travel_and_conflicts_keep_both(self):
        desktop, laptop = self.machines

        # Made on one, it appears on the other.
        desktop.click_tray_icon()
        self.type_into(desktop, "untitled", "Made on the desktop",
                       "Made on the desktop")
        self.save_all(desktop)
        laptop.wait_window("Made on the desktop", TRAVEL)

        # Edited on one, it changes on the other.
        self.type_into(laptop, "Made on the desktop", "!")
        self.save_all(laptop)
        desktop.wait_window("Made on the desktop!", TRAVEL)

        # Both edit the same note while they cannot reach each other.
        self.sync.pause()
        self.type_into(desktop, "Alpha", " (desktop)")
        self.save_all(desktop)
        self.type_into(laptop, "Alpha", " (laptop)")
        self.save_all(laptop)
        self.sync.resume()
        both = ("Alpha (desktop)", "Alpha (laptop)")
        # Whichever file the tool keeps, the machine that sees both writes
        # them, and the other takes them over.
        merged = wait_until(lambda: next(
            (q for q in self.machines if self.shows(q, *both)), None),
            TRAVEL, "both edits on one machine")
        self.save_all(merged)
        for quillos in self.machines:
            wait_until(lambda q=quillos: self.shows(q, *both), TRAVEL,
                       f"both edits on {quillos.name}")

        # Deleted on one, it goes on the other and stays gone.
        beta = desktop.wait_window("Beta")
        desktop.desktop.click(beta["id"], beta["width"] - CLOSE_FROM_RIGHT, 12)
        desktop.wait_window_gone(beta["id"])
        self.save_all(desktop)
        gone = laptop.wait_window("Beta")
        laptop.wait_window_gone(gone["id"], TRAVEL)

        stores = []
        for quillos in self.machines:
            self.assertEqual(quillos.choose_exit(), 0, quillos.log())
            store = quillos.read_store()
            stores.append(sorted(store[f"Quillo {i}"]["text"] for i in
                                 range(1, int(store["Settings"]["Total"]) + 1)))
        for texts in stores:
            self.assertEqual(texts, ["Alpha (desktop)", "Alpha (laptop)",
                                     "Made on the desktop!"])


if __name__ == "__main__":
    unittest.main()
