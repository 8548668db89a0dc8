"""Moving in from xpad: the real xpad makes its notes on the test's own display
and in a settings folder of its own, through its command line; Quillos imports
them with `quillos --import`, with their places and colours, and a second
import adds nothing. xpad's files are only read."""

import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import DesktopError, Quillos, VirtualDesktop, wait_until
from services import Bus, SessionBus

TWIPS_PER_PIXEL = 15
# xpad's default colour for its pads, a pale green; the palette's light green is 10.
PALE_GREEN = "rgb(143,240,164)"
LIGHT_GREEN = "10"
TEXTS = ["Buy milk\nand eggs", "Dentist Tuesday 10:00"]
PLACES = [(100, 120), (600, 300)]


def read_keys(path):
    return dict(line.split(" ", 1) for line in path.read_text().splitlines() if " " in line)


@unittest.skipUnless(shutil.which("xpad"), "xpad is not installed (Debian: xpad)")
class ImportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.enterClassContext(SessionBus(cls.desktop))
        cls.bus = Bus(cls.desktop)

    def xpad(self, *args, **kwargs):
        return subprocess.Popen(["xpad", *args], env=self.xpad_env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True, **kwargs)

    def pads(self):
        return sorted(self.store.glob("info-*"))

    def pad_windows(self):
        """The pads' windows: xpad's viewable windows of a pad's size (it has
        others, a window of one pixel among them)."""
        found = self.desktop.x("xdotool", "search", "--onlyvisible", "--class", "xpad",
                               check=False).split()
        infos = (self.desktop.window_info(int(wid)) for wid in found)
        return [str(info["id"]) for info in infos if info and info["width"] > 100]

    def make_xpad_notes(self):
        """Two pads made by xpad from files, moved to places of their own,
        then xpad quits and leaves its store as it writes it."""
        config = self.desktop.home / "xpad-config"
        self.store = config / "xpad"
        self.store.mkdir(parents=True)
        # xpad's own preferences: the colour every pad that follows them shows.
        (self.store / "default-style").write_text(f"back {PALE_GREEN}\ntext rgb(0,0,0)\n")
        self.xpad_env = dict(self.desktop.env, XDG_CONFIG_HOME=str(config))
        files = []
        for i, text in enumerate(TEXTS):
            files.append(self.desktop.home / f"note{i}.txt")
            files[-1].write_text(text)
        running = self.xpad("--no-new", "--new-from-file", str(files[0]))
        try:
            wait_until(lambda: len(self.pads()) == 1, 20, "xpad's first pad")
            self.xpad("--new-from-file", str(files[1])).wait(20)
            wait_until(lambda: len(self.pads()) == 2, 20, "xpad's second pad")
            windows = lambda: self.pad_windows()
            wait_until(lambda: len(windows()) == 2, 20, "both pads on the screen")
            for wid, (x, y) in zip(windows(), PLACES):
                self.desktop.xdotool("windowmove", wid, str(x), str(y))
            wait_until(lambda: {(int(read_keys(p)["x"]), int(read_keys(p)["y"]))
                                for p in self.pads()} != {(490, 250)}, 20,
                       "xpad to write where its pads went")
            time.sleep(1)
        finally:
            self.xpad("--quit").wait(20)
            running.wait(20)
        wait_until(lambda: all((self.store / read_keys(p)["content"]).read_text() for p in self.pads()),
                   10, "xpad to write its pads' texts")

    def import_notes(self, quillos):
        result = subprocess.run([str(quillos.binary), "--import", str(self.store)],
                                env=quillos.environment, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def saved_notes(self, quillos):
        self.assertEqual(self.bus.call("SaveAll")[0], 0)
        store = quillos.read_store()
        return [store[f"Quillo {i}"] for i in range(1, int(store["Settings"]["Total"]) + 1)]

    def test_xpad_notes_come_with_places_and_colours_once(self):
        self.make_xpad_notes()
        pads = {(self.store / read_keys(p)["content"]).read_text(): read_keys(p) for p in self.pads()}
        self.assertEqual(sorted(pads), sorted(TEXTS))
        before = {p.name: p.read_bytes() for p in self.store.iterdir() if p.is_file()}

        quillos = self.enterContext(Quillos(self.desktop, name="import-xpad")).start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        quillos.wait_for(self.bus.answers, 15, "the commands on the bus")

        said = self.import_notes(quillos)
        self.assertIn("xpad", said)
        self.assertIn(": 2 imported.", said)
        notes = self.saved_notes(quillos)
        self.assertEqual(sorted(note["text"] for note in notes),
                         sorted(text.replace("\n", "\r\n") for text in TEXTS))
        for note in notes:
            pad = pads[note["text"].replace("\r\n", "\n")]
            self.assertEqual((float(note["left"]), float(note["top"])),
                             (int(pad["x"]) * TWIPS_PER_PIXEL, int(pad["y"]) * TWIPS_PER_PIXEL))
            self.assertEqual((float(note["width"]), float(note["height"])),
                             (int(pad["width"]) * TWIPS_PER_PIXEL, int(pad["height"]) * TWIPS_PER_PIXEL))
            self.assertEqual(note["backcolor"], LIGHT_GREEN)
            self.assertEqual(note["visible"], "True")
            # On the screen where xpad had it: the window's inside at the pad's place.
            window = quillos.wait_window(note["text"].replace("\r\n", " "))
            self.assertLessEqual(abs(window["x"] - int(pad["x"])), 30, window)
            self.assertLessEqual(abs(window["y"] - int(pad["y"])), 30, window)

        said = self.import_notes(quillos)
        self.assertIn(": 0 imported, 2 imported before.", said)
        self.assertEqual(len(self.saved_notes(quillos)), 2)
        # xpad's store is as xpad left it.
        self.assertEqual({p.name: p.read_bytes() for p in self.store.iterdir() if p.is_file()}, before)


if __name__ == "__main__":
    unittest.main()
