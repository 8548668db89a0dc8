"""Two machines in one: two Quillos, each with a home of its own, whose
configuration folders a real file sync tool keeps in step over the loopback.
A note made on one appears on the other, an edit travels, edits made on both
while the sync is paused are both kept once it resumes, and a deletion stays;
notes made, edited and deleted on both at random end the same on both."""

import os
import random
import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, wait_until, write_store
from services import Bus, SessionBus, SyncthingPair

# How long a change may take to travel: the tool waits a second for the
# folder to settle, then sends; Quillos looks a moment after the file lands.
TRAVEL = 30
CLOSE_FROM_RIGHT = 14  # the caption bar's close button, from the right edge
# The random run's choices; QUILLOS_SEED repeats another run's.
SEED = int(os.environ.get("QUILLOS_SEED", "2027"))
RANDOM_RUN_S = 120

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
        for screen in cls.screens:
            cls.enterClassContext(SessionBus(screen))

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
        # Notes made one after another overlap: the one typed into comes first.
        quillos.desktop.activate(note["id"])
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

    def test_random_notes_on_both_end_the_same_on_both(self):
        """Both make notes, edit them and delete them at random, each saving now and
        then, the sync paused on one side at times. Each machine edits and deletes only
        the notes it made, so that no change ever meets another one made apart from it:
        every note ends once on both, in its last version, and none that was deleted
        comes back."""
        rng = random.Random(SEED)
        buses = [Bus(screen) for screen in self.screens]
        for quillos, bus in zip(self.machines, buses):
            quillos.wait_for(bus.answers, 15, "the commands on the bus")
        own = [{}, {}]  # each machine's notes: token -> its text now
        paused, made = None, 0
        end = time.monotonic() + RANDOM_RUN_S
        while time.monotonic() < end:
            side = rng.randrange(2)
            quillos, bus, notes = self.machines[side], buses[side], own[side]
            action = rng.choices(["new", "edit", "delete", "save", "sync"], [4, 3, 1, 2, 1])[0]
            if action == "new" or (action in ("edit", "delete") and not notes):
                made += 1
                token = f"{'dl'[side]}{made}"
                self.assertEqual(bus.call("NewNote", "s", token), (0, None))
                notes[token] = token
            elif action == "edit":
                token = rng.choice(sorted(notes))
                self.still_shown(quillos, notes[token])
                self.type_into(quillos, notes[token], "!")
                notes[token] += "!"
            elif action == "delete":
                token = rng.choice(sorted(notes))
                self.still_shown(quillos, notes[token])
                self.close_note(quillos, notes.pop(token))
            elif action == "save":
                self.assertEqual(bus.call("SaveAll"), (0, None))
            elif paused is None:
                paused = (side,)
                self.sync.pause(paused)
            else:
                self.sync.resume(paused)
                paused = None
            time.sleep(rng.uniform(0.2, 1.5))
        if paused:
            self.sync.resume(paused)
        expected = sorted(["Alpha", "Beta", *own[0].values(), *own[1].values()])
        stores = self.save_until_alike(buses, expected)
        for quillos, texts in zip(self.machines, stores):
            self.assertEqual(texts, expected, f"{quillos.name}, seed {SEED}")

    def still_shown(self, quillos, title):
        """Fails when the machine no longer shows a note as it was last left there."""
        if quillos.find_window(title) is None:
            shown = sorted(info["name"] for info in map(quillos.desktop.window_info, quillos.windows())
                           if info and info["viewable"] and info["name"])
            self.fail(f"seed {SEED}: {quillos.name} shows no note {title!r} any more: {shown}")

    def close_note(self, quillos, title):
        note = quillos.wait_window(title)
        quillos.desktop.activate(note["id"])
        quillos.desktop.click(note["id"], note["width"] - CLOSE_FROM_RIGHT, 12)
        quillos.wait_window_gone(note["id"])

    def save_until_alike(self, buses, expected, rounds=4):
        """Each saves in turn, once the other's store has reached it, until both stores
        hold the notes expected or the rounds are done; the stores' texts, sorted."""
        stores = []
        for _ in range(rounds):
            for n in (0, 1):
                self.assertEqual(buses[n].call("SaveAll"), (0, None))
                mine, theirs = (self.machines[i].store_path for i in (n, 1 - n))
                wait_until(lambda: theirs.read_bytes() == mine.read_bytes(), TRAVEL,
                           f"the store of {self.machines[n].name} on the other")
            stores = [sorted(section["text"] for name, section in q.read_store().items()
                             if name.startswith("Quillo "))
                      for q in self.machines]
            if stores == [expected, expected]:
                break
        return stores


if __name__ == "__main__":
    unittest.main()
