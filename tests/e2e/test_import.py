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

from desktop import Quillos, VirtualDesktop, find_colour, wait_until, window_picture
from services import Bus, SessionBus

TWIPS_PER_PIXEL = 15
# xpad's default colour for its pads, a pale green; the palette's light green is 10.
PALE_GREEN = "rgb(143,240,164)"
LIGHT_GREEN = "10"
LIGHT_GREEN_RGB = (0, 255, 0)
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
        cls.make_xpad_notes()
        cls.pads = {(cls.store / read_keys(p)["content"]).read_text(): read_keys(p) for p in cls.pad_files()}
        cls.store_bytes = {p.name: p.read_bytes() for p in cls.store.iterdir() if p.is_file()}

    @classmethod
    def xpad(cls, *args):
        return subprocess.Popen(["xpad", *args], env=cls.xpad_env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)

    @classmethod
    def pad_files(cls):
        return sorted(cls.store.glob("info-*"))

    @classmethod
    def pad_windows(cls):
        """The pads' windows: xpad's viewable windows of a pad's size (it has
        others, a window of one pixel among them)."""
        found = cls.desktop.x("xdotool", "search", "--onlyvisible", "--class", "xpad",
                              check=False).split()
        infos = (cls.desktop.window_info(int(wid)) for wid in found)
        return [str(info["id"]) for info in infos if info and info["width"] > 100]

    @classmethod
    def make_xpad_notes(cls):
        """Two pads made by xpad from files, moved to places of their own,
        then xpad quits and leaves its store as it writes it."""
        config = cls.desktop.home / "xpad-config"
        cls.store = config / "xpad"
        cls.store.mkdir(parents=True)
        # xpad's own preferences: the colour every pad that follows them shows.
        (cls.store / "default-style").write_text(f"back {PALE_GREEN}\ntext rgb(0,0,0)\n")
        cls.xpad_env = dict(cls.desktop.env, XDG_CONFIG_HOME=str(config))
        files = []
        for i, text in enumerate(TEXTS):
            files.append(cls.desktop.home / f"note{i}.txt")
            files[-1].write_text(text)
        running = cls.xpad("--no-new", "--new-from-file", str(files[0]))
        try:
            wait_until(lambda: len(cls.pad_files()) == 1, 20, "xpad's first pad")
            cls.xpad("--new-from-file", str(files[1])).wait(20)
            wait_until(lambda: len(cls.pad_files()) == 2, 20, "xpad's second pad")
            wait_until(lambda: len(cls.pad_windows()) == 2, 20, "both pads on the screen")
            for wid, (x, y) in zip(cls.pad_windows(), PLACES):
                cls.desktop.xdotool("windowmove", wid, str(x), str(y))
            wait_until(lambda: {(int(read_keys(p)["x"]), int(read_keys(p)["y"]))
                                for p in cls.pad_files()} != {(490, 250)}, 20,
                       "xpad to write where its pads went")
            time.sleep(1)
        finally:
            cls.xpad("--quit").wait(20)
            running.wait(20)
        wait_until(lambda: all((cls.store / read_keys(p)["content"]).read_text() for p in cls.pad_files()),
                   10, "xpad to write its pads' texts")

    def import_notes(self, quillos, *path):
        result = subprocess.run([str(quillos.binary), "--import", *map(str, path)],
                                env=quillos.environment, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def saved_notes(self, quillos):
        self.assertEqual(self.bus.call("SaveAll")[0], 0)
        store = quillos.read_store()
        return [store[f"Quillo {i}"] for i in range(1, int(store["Settings"]["Total"]) + 1)]

    def test_xpad_notes_come_with_places_and_colours_once(self):
        self.assertEqual(sorted(self.pads), sorted(TEXTS))
        quillos = self.enterContext(Quillos(self.desktop, name="import-xpad")).start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        quillos.wait_for(self.bus.answers, 15, "the commands on the bus")

        said = self.import_notes(quillos, self.store)
        self.assertIn("xpad", said)
        self.assertIn(": 2 imported.", said)
        notes = self.saved_notes(quillos)
        self.assertEqual(sorted(note["text"] for note in notes),
                         sorted(text.replace("\n", "\r\n") for text in TEXTS))
        for note in notes:
            pad = self.pads[note["text"].replace("\r\n", "\n")]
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
            # In its colour: most of the note is its text's background.
            picture = window_picture(self.desktop, window["id"])
            self.assertGreater(len(find_colour(picture, LIGHT_GREEN_RGB)), picture[0] * picture[1] // 2)

        said = self.import_notes(quillos, self.store)
        self.assertIn(": 0 imported, 2 imported before.", said)
        self.assertEqual(len(self.saved_notes(quillos)), 2)
        # xpad's store is as xpad left it.
        self.assertEqual({p.name: p.read_bytes() for p in self.store.iterdir() if p.is_file()},
                         self.store_bytes)

    def answer(self, quillos, title, what, key):
        """Waits for a message box, gives it the keyboard and presses key."""
        # The tray icon is a window of the program's name too.
        boxes = lambda: [info for info in quillos.windows_named(title)
                         if info["viewable"] and info["width"] > 100]
        box = quillos.wait_for(lambda: next(iter(boxes()), None), 15, what)
        self.desktop.activate(box["id"])
        time.sleep(0.3)
        self.desktop.key(key)
        quillos.wait_window_gone(box["id"])

    def test_the_first_start_offers_the_notes_it_finds(self):
        # A user of xpad starts Quillos for the first time: both keep their settings in
        # the same folder.
        config = Path(self.desktop.tmp) / "first-start-config"
        shutil.copytree(self.store.parent, config, ignore=shutil.ignore_patterns("server"))
        quillos = self.enterContext(Quillos(self.desktop, name="import-first-start", config_home=config,
                                            first_start=True)).start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        self.answer(quillos, "Quillos", "the first start's message", "Return")
        self.answer(quillos, "Quillos", "the offer to import", "alt+y")
        self.answer(quillos, "import notes", "what the import took", "Return")
        self.assertEqual(sorted(note["text"] for note in self.saved_notes(quillos)),
                         sorted(text.replace("\n", "\r\n") for text in TEXTS))
        # Without a path, every store found: none of them again.
        self.assertIn(": 0 imported, 2 imported before.", self.import_notes(quillos))
        shutil.rmtree(config, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
