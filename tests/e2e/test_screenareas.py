"""Every note within reach, under a window manager that keeps the area a panel
takes (Openbox): notes stored under the panel, above the screen or left of it
come out with their caption bars wholly on what the panel leaves; a panel that
comes while the program runs pushes a note out from under it, and when it goes
the note goes back. What is stored is the user's place all along."""

import signal
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, _stop_process, wait_until, write_store
from services import SessionBus, StatusNotifierHost
from windowmanagers import WindowManager, installed

SCREEN = (1280, 800)
TWIPS_PER_PIXEL = 15
PANEL_HEIGHT = 40
# A note's caption bar and the frame around it, in pixels.
BAR = 26


class Panel:
    """A window along the top of the screen that asks, as a desktop's panel does,
    for the strip it covers to be kept free; the window manager then takes the
    strip off the work area."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._proc = subprocess.Popen(
            ["xmessage", "-geometry", f"{SCREEN[0]}x{PANEL_HEIGHT}+0+0",
             "-title", "quillos-test-panel", "panel"],
            env=desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.wid = wait_until(self._window, 10, "the panel")

    def _window(self):
        out = self.desktop.x("xdotool", "search", "--name", "^quillos-test-panel$",
                             check=False)
        return int(out.split()[0]) if out.split() else None

    def keep_free(self, on):
        strut = f"0,0,{PANEL_HEIGHT},0,0,0,0,0,0,{SCREEN[0] - 1},0,0" if on else None
        if strut:
            self.desktop.x("xprop", "-id", str(self.wid), "-f", "_NET_WM_STRUT_PARTIAL",
                           "32c", "-set", "_NET_WM_STRUT_PARTIAL", strut)
        else:
            self.desktop.x("xprop", "-id", str(self.wid), "-remove", "_NET_WM_STRUT_PARTIAL")
        top = PANEL_HEIGHT if on else 0
        wait_until(lambda: self.work_area_top() == top, 10, "the work area")

    def work_area_top(self):
        raw = self.desktop.property("root", "_NET_WORKAREA") or ""
        values = [int(v) for v in raw.split(",") if v.strip()]
        return values[1] if len(values) >= 4 else None

    def close(self):
        _stop_process(self._proc)


def store(notes):
    sections = {"Settings": {"Total": len(notes)}}
    for slot, (text, (left, top)) in enumerate(notes.items(), 1):
        sections[f"Quillo {slot}"] = {
            "text": text, "left": left * TWIPS_PER_PIXEL, "top": top * TWIPS_PER_PIXEL,
            "width": 2400, "height": 1800, "visible": "True"}
    return sections


@unittest.skipUnless(installed("openbox"), "openbox is not installed")
class ScreenAreaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop(*SCREEN, icewm=False))
        cls.enterClassContext(SessionBus(cls.desktop))
        cls.enterClassContext(WindowManager(cls.desktop, "openbox"))
        cls.enterClassContext(StatusNotifierHost(cls.desktop))
        cls.panel = Panel(cls.desktop)
        cls.addClassCleanup(cls.panel.close)

    def start(self, notes):
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName, runtime_dir=self.desktop.new_runtime_dir()))
        write_store(quillos.store_path, store(notes))
        quillos.start().dismiss_splash()
        return quillos

    def place(self, quillos, text):
        info = quillos.wait_window(text)
        return info["x"], info["y"], info["width"]

    def assert_reachable(self, quillos, text, top):
        def reachable():
            x, y, width = self.place(quillos, text)
            return x >= 0 and x + width <= SCREEN[0] and y >= top and y + BAR <= SCREEN[1]
        try:
            wait_until(reachable, 10, f"{text!r} within reach")
        except TimeoutError:
            self.fail(f"{text!r} at {self.place(quillos, text)}, out of reach; log:\n{quillos.log()}")

    def assert_at(self, quillos, text, place):
        try:
            wait_until(lambda: self.place(quillos, text)[:2] == place, 10, f"{text!r} at {place}")
        except TimeoutError:
            self.assertEqual(self.place(quillos, text)[:2], place, text)

    def assert_stored(self, quillos, notes):
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        sections = quillos.read_store()
        stored = {sections[f"Quillo {slot}"]["text"]:
                  (round(float(sections[f"Quillo {slot}"]["left"]) / TWIPS_PER_PIXEL),
                   round(float(sections[f"Quillo {slot}"]["top"]) / TWIPS_PER_PIXEL))
                  for slot in range(1, len(notes) + 1)}
        self.assertEqual(stored, notes)

    def test_notes_stored_out_of_reach_come_into_view(self):
        self.panel.keep_free(True)
        notes = {"under the bottom": (600, 790), "above the screen": (600, -40),
                 "left of the screen": (-120, 400), "under the panel": (900, 10),
                 "in view": (300, 300)}
        quillos = self.start(notes)
        for text in notes:
            self.assert_reachable(quillos, text, PANEL_HEIGHT)
        self.assert_at(quillos, "in view", (300, 300))
        self.assert_at(quillos, "under the panel", (900, PANEL_HEIGHT))
        self.assert_stored(quillos, notes)

    def test_a_panel_that_comes_and_goes_pushes_a_note_and_lets_it_back(self):
        self.panel.keep_free(False)
        notes = {"top left": (500, 10)}
        quillos = self.start(notes)
        self.assert_at(quillos, "top left", (500, 10))
        self.panel.keep_free(True)
        self.assert_at(quillos, "top left", (500, PANEL_HEIGHT))
        self.panel.keep_free(False)
        self.assert_at(quillos, "top left", (500, 10))
        self.panel.keep_free(True)
        self.assert_stored(quillos, notes)


if __name__ == "__main__":
    unittest.main()
