"""Quillos under the window managers of today's desktops (KWin, Mutter, Xfwm4,
Openbox, i3; QUILLOS_WM names one, icewm's runs are the other tests): notes
stay where the user put them however often they are shown and the program
starts, stack like other windows (the kept-on-top one above every ordinary
window), and nothing is hidden or creeps; dialogs open centred and wholly on
the screen, cannot be minimised, and the window manager's close button acts
as their Cancel; an alarm comes up on top and nothing else acts while it waits.

Each run has a session bus with a tray on it that speaks StatusNotifierItem,
as the panels of these desktops do, and the program speaks German on a dark
palette, so that the screenshots show the longest texts in the other colours."""

import datetime
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, wait_until, write_store
from services import SessionBus, StatusNotifierHost
from windowmanagers import WindowManager, installed

WM = os.environ.get("QUILLOS_WM", "openbox")
TWIPS_PER_PIXEL = 15
# A store of three notes side by side: a plain one, one kept on top, a plain one.
NOTES = {"Erste": (100, 200, False), "Oben": (400, 200, True), "Dritte": (700, 200, False)}
SCREEN = (1280, 800)
# i3 tiles the other program's window and keeps every floating window, every note
# among them, above the tiled ones.
FLOATING_ABOVE_TILED = WM == "i3"

# A dark colour scheme, read by the toolkit's theme for a KDE session.
DARK_KDEGLOBALS = """\
[Colors:Window]
BackgroundNormal=35,38,41
ForegroundNormal=230,230,230
[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=230,230,230
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=230,230,230
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=255,255,255
"""


def note_store(extra=None):
    store = {"Settings": {"Total": len(NOTES), "language": 1}}
    for slot, (text, (left, top, ontop)) in enumerate(NOTES.items(), 1):
        store[f"Quillo {slot}"] = {"text": text, "left": left * TWIPS_PER_PIXEL,
                                   "top": top * TWIPS_PER_PIXEL, "width": 2400,
                                   "height": 1800, "visible": "True", "ontop": str(ontop)}
    store.update(extra or {})
    return store


def entry(layout, label):
    """The id of the tray menu's entry labelled `label`."""
    return next(child["id"] for child in layout["children"]
                if child["props"].get("label") == label)


@unittest.skipUnless(installed(WM), f"{WM} is not installed")
class WindowManagerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop(*SCREEN, icewm=False))
        cls.enterClassContext(SessionBus(cls.desktop))
        cls.wm = cls.enterClassContext(WindowManager(cls.desktop, WM))
        cls.tray = cls.enterClassContext(StatusNotifierHost(cls.desktop))
        # The states a window manager knows; it keeps no other (i3 has no task bar, no
        # pager and no "above").
        raw = cls.desktop.property("root", "_NET_SUPPORTED") or ""
        cls.supported = {name.strip() for name in raw.split(",")}

    def setUp(self):
        self.config = Path(self.enterContext(
            tempfile.TemporaryDirectory(prefix=f"quillos-{WM}-")))
        (self.config / "kdeglobals").write_text(DARK_KDEGLOBALS)

    # helpers

    def start(self, store=None):
        quillos = self.enterContext(Quillos(
            self.desktop, name=f"{WM}-{self._testMethodName}", config_home=self.config,
            runtime_dir=self.desktop.new_runtime_dir(),
            env={"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"}))
        if store is not None:
            write_store(quillos.store_path, store)
        quillos.start()
        splash = quillos.wait_for(quillos.find_splash, 15, "the splash")
        self.assert_centred(splash["id"], "the splash")
        # Off the pager (Mutter decides a modal window's place in the task bar itself).
        skipped = {"_NET_WM_STATE_SKIP_PAGER"} & self.supported
        self.assertLessEqual(skipped, self.desktop.net_wm_state(splash["id"]))
        quillos.dismiss_splash()
        self.item = self.tray.wait_item()
        return quillos

    def menu_click(self, label):
        layout = self.tray.menu(self.item)["layout"]
        self.tray.click(self.item, entry(layout, label))

    def notes(self, quillos):
        return {text: quillos.wait_window(text)["id"] for text in NOTES}

    def frame(self, wid):
        """The window manager's frame of a window (or the window itself)."""
        return self.desktop.window_info(self.desktop.top_level_of(wid))

    def work_area(self):
        raw = self.desktop.property("root", "_NET_WORKAREA")
        if not raw:
            return (0, 0) + SCREEN
        return tuple(int(v) for v in raw.split(",")[:4])

    def assert_centred(self, wid, what):
        """The window with its frame lies wholly inside the work area and is
        centred on it, to a pixel or two of rounding."""
        def placed():
            info = self.frame(wid)
            if not info or not info["viewable"]:
                return None
            x, y, w, h = self.work_area()
            centre = (info["x"] + info["width"] / 2, info["y"] + info["height"] / 2)
            inside = (info["x"] >= x and info["y"] >= y and info["x"] + info["width"] <= x + w
                      and info["y"] + info["height"] <= y + h)
            return inside and abs(centre[0] - (x + w / 2)) <= 2 and abs(centre[1] - (y + h / 2)) <= 2
        try:
            wait_until(placed, 10, f"{what} centred")
        except TimeoutError:
            self.desktop.screenshot(f"{WM}-{what}-not-centred.png")
            self.fail(f"{what} is not centred wholly on the work area {self.work_area()}: "
                      f"{self.frame(wid)}")

    def assert_in_place(self, quillos, notes):
        for text, wid in notes.items():
            # A window manager that maps a note where its frame would go has it asked
            # again as it shows: the note settles there at once.
            place = lambda: (lambda info: (info["x"], info["y"]))(self.desktop.window_info(wid))
            try:
                wait_until(lambda: place() == NOTES[text][:2], 2, f"{text} in place")
            except TimeoutError:
                self.assertEqual(place(), NOTES[text][:2], f"{text} under {WM}")
            states = self.desktop.net_wm_state(wid)
            self.assertFalse({"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_DEMANDS_ATTENTION"} & states, text)
            skipped = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"} & self.supported
            self.assertLessEqual(skipped, states, text)

    def stacking(self, *wids):
        """The places of the windows' frames in the stacking order, top-most 0."""
        order = self.desktop.top_level_windows()
        return [order.index(self.desktop.top_level_of(wid)) for wid in wids]

    def other_program(self):
        """An ordinary window of another program over all the notes, active."""
        proc = subprocess.Popen(
            ["xmessage", "-geometry", "1000x400+50+150", "-name", "otherprogram",
             "Another program"], env=self.desktop.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.addCleanup(lambda: (proc.kill(), proc.wait(5)))
        wid = int(wait_until(lambda: self.desktop.x("xdotool", "search", "--onlyvisible",
                                                    "--classname", "otherprogram",
                                                    check=False).split(),
                             10, "the other program's window")[0])
        self.desktop.activate(wid)
        # A click near its far corner, clear of every note.
        info = self.desktop.window_info(wid)
        self.desktop.click(wid, info["width"] - 40, info["height"] - 40)
        # It keeps the focus: no note takes it back.
        wait_until(lambda: self.active_window() == wid, 10, "the other program active")
        return wid, proc

    def active_window(self):
        raw = self.desktop.property("root", "_NET_ACTIVE_WINDOW") or ""
        match = re.search(r"0x[0-9a-f]+", raw)
        return int(match.group(0), 16) if match else None

    def close_by_window_manager(self, wid):
        """The window manager's close button, as its request to the window."""
        self.desktop.x("wmctrl", "-i", "-c", hex(wid))

    # the flows

    def test_notes_stay_put_and_stack_like_windows(self):
        for run in range(2):
            quillos = self.start(note_store() if run == 0 else None)
            notes = self.notes(quillos)
            self.assert_in_place(quillos, notes)
            if "_NET_WM_STATE_ABOVE" in self.supported:
                self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.net_wm_state(notes["Oben"]))

            other, other_proc = self.other_program()
            first, above, third, middle = self.stacking(notes["Erste"], notes["Oben"],
                                                        notes["Dritte"], other)
            self.desktop.screenshot(f"{WM}-notes-under-another-program-{run + 1}.png")
            self.assertEqual(self.active_window(), other)
            self.assertLess(above, middle, "the note kept on top is above another program")
            if not FLOATING_ABOVE_TILED:
                self.assertGreater(first, middle, "a plain note goes below another program")
                self.assertGreater(third, middle, "a plain note goes below another program")
            self.assert_in_place(quillos, notes)

            # Hidden and shown from the tray, they come back where they were.
            self.menu_click("alle verstecken")
            for wid in notes.values():
                quillos.wait_window_gone(wid)
            self.menu_click("alle anzeigen")
            notes = self.notes(quillos)
            self.assert_in_place(quillos, notes)

            self.menu_click("_Beenden")
            self.assertEqual(quillos.wait_exit(), 0, quillos.log())
            other_proc.kill()
            store = quillos.read_store()
            for slot, (text, (left, top, _)) in enumerate(NOTES.items(), 1):
                section = store[f"Quillo {slot}"]
                self.assertEqual((float(section["left"]), float(section["top"])),
                                 (left * TWIPS_PER_PIXEL, top * TWIPS_PER_PIXEL),
                                 f"{text} stored where it was, run {run + 1}")

    def test_dialogs_open_centred_and_close_as_cancelled(self):
        quillos = self.start(note_store())
        self.notes(quillos)
        self.menu_click("Einstellungen...")
        dialog = quillos.wait_window("Einstellungen")
        self.assert_centred(dialog["id"], "the settings dialog")
        self.desktop.screenshot(f"{WM}-settings.png")
        allowed = self.desktop.property(dialog["id"], "_NET_WM_ALLOWED_ACTIONS") or ""
        self.assertNotIn("MAXIMIZE", allowed)
        # Minimised, as some window managers offer all the same, it comes straight back.
        self.desktop.xdotool("windowminimize", str(dialog["id"]))
        quillos.wait_window("Einstellungen")
        self.assert_centred(dialog["id"], "the settings dialog")

        self.close_by_window_manager(dialog["id"])
        quillos.wait_window_gone(dialog["id"])
        # The program goes on: the tray's commands work.
        self.menu_click("neu")
        quillos.wait_window("unbenannt")
        self.menu_click("_Beenden")
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_an_alarm_comes_up_on_top_and_holds_the_tray(self):
        today = datetime.date.today().isoformat()
        quillos = self.start(note_store({"Quillo 1": {
            "text": "Erste", "left": 1500, "top": 3000, "visible": "True", "date": today,
            "time": "00:00:00", "hasrung": "False", "reoccur": 0}}))
        notes = self.notes(quillos)
        other, _ = self.other_program()
        alarm = quillos.wait_window("Alarm", 40)
        self.assert_centred(alarm["id"], "the alarm window")
        self.assertLess(*self.stacking(alarm["id"], other))
        self.assertLess(*self.stacking(alarm["id"], notes["Oben"]))
        self.desktop.screenshot(f"{WM}-alarm.png")

        # While it waits for its OK, the tray offers nothing to do.
        layout = self.tray.menu(self.item)["layout"]
        enabled = [c["props"].get("label") for c in layout["children"]
                   if c["props"].get("enabled", True) and c["props"].get("visible", True)
                   and c["props"].get("type") != "separator"]
        self.assertEqual(enabled, [])
        self.tray.click(self.item, entry(layout, "_Beenden"))

        # The window manager's close button is its OK.
        self.close_by_window_manager(alarm["id"])
        quillos.wait_window_gone(alarm["id"])
        self.menu_click("_Beenden")
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        self.assertEqual(quillos.read_store()["Quillo 1"]["hasrung"], "True")


if __name__ == "__main__":
    unittest.main()
