"""Quillos used as a blind user uses it: by keyboard alone, with the screen
reader Orca itself running and saying what it says, in English and German.
A day of it from a new note to the end; the overview read note by note with
its hidden ones told, and its search with how many notes it leaves; drop-down boxes' values, the calendar's days and the
date box's hint heard; the caption bar's buttons with the roll state; the
wave picker's folder; the alarm window's OK and the first start's message; a
check box ticked from the keyboard."""

import datetime
import os
import signal
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import AccessibilityBus, ScreenReader, SoundServer

# Every note looks at its alarm this often.
ALARM_TICK = 20


def stored_note(text, visible=True, **more):
    return dict({"text": text, "left": 3000, "top": 3000, "width": 2055,
                 "height": 1425, "visible": str(visible), "hasrung": "True"}, **more)


class OrcaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.enterClassContext(SoundServer(cls.desktop))
        cls.enterClassContext(AccessibilityBus(cls.desktop))
        cls.orca = cls.enterClassContext(ScreenReader(cls.desktop))

    def start(self, store=None, first_start=False):
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName,
            runtime_dir=self.desktop.new_runtime_dir(), first_start=first_start))
        if store:
            write_store(quillos.store_path, store)
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def press(self, key, heard, since=None):
        """Presses key, and returns where the speech stood before, once Orca
        has said `heard`."""
        mark = len(self.orca.said()) if since is None else since
        self.desktop.key(key)
        self.orca.wait_said(heard, mark)
        return mark

    def said_in_turn(self, first, then, since, timeout=15):
        """Waits until Orca has said `first` and, later, `then`."""
        said = self.orca.wait_said(first, since, timeout)
        at = since + next(i for i, u in enumerate(said) if first in u)
        self.orca.wait_said(then, at + 1)

    def command(self, quillos, *args):
        """Gives the running copy a command as a desktop's shortcut does."""
        done = subprocess.Popen([str(quillos.binary), *args], env=quillos.environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(done.wait, 30)

    def test_the_overview_read_by_keyboard(self):
        for language, texts in (
                (0, {"title": " Quillos overview", "hidden": "hidden",
                     "note menu": "alarm...", "tray menu": "about Quillos...",
                     "search": "search Quillos", "found": "1 of 2 found"}),
                (1, {"title": "Quillos Übersicht", "hidden": "versteckt",
                     "note menu": "Alarm...", "tray menu": "über Quillos...",
                     "search": "Quillos suchen", "found": "1 von 2 gefunden"})):
            with self.subTest(language=language):
                started = len(self.orca.said())
                quillos = self.start({
                    "Settings": {"Total": 2, "showoverview": "True", "ovrtype": 2,
                                 "language": language},
                    "Quillo 1": stored_note("Shown one"),
                    "Quillo 2": stored_note("Hidden one", visible=False)})
                overview = quillos.wait_window(texts["title"])
                # The window manager may hand the overview the keyboard as the splash
                # goes; coming from the note, the overview takes it anew.
                self.desktop.activate(quillos.wait_window("Shown one")["id"])
                self.orca.wait_said("Shown one text", started)
                mark = len(self.orca.said())
                self.desktop.activate(overview["id"])
                # The note the keyboard is on, not only that there is a list.
                self.said_in_turn(texts["title"], "Shown one", mark)

                mark = self.press("Down", "Hidden one")
                self.orca.wait_said(texts["hidden"], mark)
                self.press("Menu", texts["note menu"])
                self.press("Escape", "Hidden one")

                self.press("shift+Tab", texts["search"])
                self.press("shift+Tab", "Quillos")
                self.press("space", texts["tray menu"])
                self.desktop.key("Escape")
                quillos.close_popups()

                # The search says how many notes it leaves as it changes.
                self.press("Tab", texts["search"])
                mark = len(self.orca.said())
                self.desktop.type_text("hid")
                self.orca.wait_said(texts["found"], mark)
                mark = self.press("Down", "Hidden one")
                self.orca.wait_said(texts["hidden"], mark)
                # The note comes back with the keyboard in its text.
                self.press("Return", "Hidden one text")
                # Ctrl+F on a note comes back to the search, heard by name.
                self.desktop.activate(quillos.wait_window("Shown one")["id"])
                self.press("ctrl+f", texts["search"])
                quillos.send_signal(signal.SIGTERM)
                self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_drop_down_boxes_speak_their_values(self):
        for language, texts in (
                (0, {"title": "Settings", "back": "Background", "now": "light yellow",
                     "next": "bright white", "fore": "Foreground", "fore now": "black"}),
                (1, {"title": "Einstellungen", "back": "Hintergrund", "now": "hellgelb",
                     "next": "hellweiss", "fore": "Vordergrund", "fore now": "schwarz"})):
            with self.subTest(language=language):
                quillos = self.start({"Settings": {"Total": 0, "language": language}})
                mark = len(self.orca.said())
                self.command(quillos, "--settings")
                dialog = quillos.wait_window(texts["title"])
                self.desktop.activate(dialog["id"])
                said = self.orca.wait_said(texts["now"], mark)
                self.assertTrue(any(texts["back"] in u for u in said), said)
                self.press("Down", texts["next"])
                mark = self.press("Tab", texts["fore now"])
                self.orca.wait_said(texts["fore"], mark)
                self.desktop.key("Escape")
                quillos.wait_window_gone(dialog["id"])
                quillos.send_signal(signal.SIGTERM)
                self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_the_caption_bar_by_keyboard(self):
        for language, texts in (
                (0, {"menu": "alarm...", "note menu": "note menu", "roll up": "roll up",
                     "roll down": "roll down", "close": "close"}),
                (1, {"menu": "Alarm...", "note menu": "Quillo-Menü", "roll up": "aufrollen",
                     "roll down": "abrollen", "close": "schließen"})):
            with self.subTest(language=language):
                quillos = self.start({"Settings": {"Total": 1, "language": language},
                                      "Quillo 1": stored_note("Buy milk")})
                note = quillos.wait_window("Buy milk")
                mark = len(self.orca.said())
                self.desktop.activate(note["id"])
                self.orca.wait_said("Buy milk", mark)
                # The note menu speaks the item the keyboard starts on.
                self.press("shift+F10", texts["menu"])
                self.desktop.key("Escape")
                quillos.close_popups()
                self.press("shift+Tab", texts["close"])
                mark = self.press("shift+Tab", texts["roll up"])
                self.orca.wait_said("expanded", mark)
                # The fold is heard as it happens, and again when the keyboard comes back.
                self.press("Return", "collapsed")
                self.press("shift+Tab", texts["note menu"])
                self.press("Tab", f"{texts['roll down']} collapsed")
                self.press("space", "expanded")
                self.press("shift+F10", texts["menu"])
                self.press("Escape", f"{texts['roll up']} expanded")
                quillos.send_signal(signal.SIGTERM)
                self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_a_box_ticked_by_ear(self):
        quillos = self.start({"Settings": {"Total": 1},
                              "Quillo 1": stored_note("[ ] Milk\r\n[ ] Eggs")})
        note = quillos.wait_window("[ ] Milk [ ] Eggs")
        mark = len(self.orca.said())
        self.desktop.activate(note["id"])
        self.orca.wait_said("[ ] Milk", mark)
        # Ctrl held over the key, as a hand holds it: the tick is heard as the "x" it puts
        # between the brackets, and the line reads ticked when the keyboard comes back to it.
        mark = len(self.orca.said())
        self.desktop.xdotool("keydown", "ctrl", "sleep", "0.2", "key", "space", "sleep", "0.3",
                             "keyup", "ctrl")
        self.assertIn("x", self.orca.wait_said("x", mark))
        self.press("Down", "[ ] Eggs")
        self.press("Up", "[x] Milk")
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_a_daily_alarm_set_by_ear(self):
        for language, texts in (
                (0, {"menu": "alarm...", "calendar": "Space opens the calendar",
                     "start": "Wednesday, 10 March 2027", "next": "Thursday, 11 March 2027",
                     "month later": "Sunday, 11 April 2027", "month": "April",
                     "year": "year", "once": "one time", "daily": "daily"}),
                (1, {"menu": "Alarm...", "calendar": "Leertaste öffnet den Kalender",
                     "start": "Mittwoch, 10. März 2027", "next": "Donnerstag, 11. März 2027",
                     "month later": "Sonntag, 11. April 2027", "month": "April",
                     "year": "Jahr", "once": "einmal", "daily": "taeglich"})):
            with self.subTest(language=language):
                quillos = self.start({"Settings": {"Total": 1, "language": language},
                                      "Quillo 1": stored_note("Buy milk", date="2027-03-10",
                                                              time="18:00:00")})
                note = quillos.wait_window("Buy milk")
                mark = len(self.orca.said())
                self.desktop.activate(note["id"])
                self.orca.wait_said("Buy milk", mark)
                self.press("shift+F10", texts["menu"])
                self.press("Return", "Alarm")
                self.press("Tab", texts["calendar"])

                # The calendar: every day whole, a month change, and Tab round it.
                opened = self.press("space", texts["start"])
                # The day the keyboard is on, not every day of the month as the window opens.
                self.assertFalse(any(texts["next"] in u for u in self.orca.said()[opened:]),
                                 self.orca.said()[opened:])
                self.press("Right", texts["next"])
                self.press("Next", texts["month later"])
                self.press("Tab", texts["month"])
                mark = self.press("Tab", texts["year"])
                self.orca.wait_said("2027", mark)
                self.press("Tab", texts["month later"])
                # Orca's own log reads a focused text box one character short.
                self.press("Return", "2027-04-1")

                self.press("Tab", "18:00:00")
                self.press("Tab", "Alarm")
                self.press("Tab", texts["once"])
                self.press("Down", texts["daily"])
                dialog = quillos.wait_window("Alarm")
                self.desktop.key("Return")
                quillos.wait_window_gone(dialog["id"])
                quillos.send_signal(signal.SIGTERM)
                self.assertEqual(quillos.wait_exit(), 0, quillos.log())
                stored = quillos.read_store()["Quillo 1"]
                self.assertEqual((stored["date"], stored["reoccur"], stored["hasrung"]),
                                 ("2027-04-11", "1", "False"), stored)

    def test_the_wave_picker_tells_its_folder(self):
        quillos = self.start({"Settings": {"Total": 0}})
        mark = len(self.orca.said())
        self.command(quillos, "--settings")
        dialog = quillos.wait_window("Settings")
        self.desktop.activate(dialog["id"])
        self.orca.wait_said("light yellow", mark)
        for _ in range(6):
            self.desktop.key("Tab")
        self.press("Tab", "Wave...")
        self.press("space", "select wave file")
        tree = self.press("Tab", "Directories")
        # The folder it opens at: where the program runs.
        drives = self.press("Tab", "Drives")
        self.assertIn(f"{os.readlink(f'/proc/{quillos.pid}/cwd')}.", self.orca.said()[tree:drives])
        self.desktop.key("Escape")
        self.desktop.key("Escape")
        quillos.wait_window_gone(dialog["id"])
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_a_day_with_quillos_by_ear(self):
        """From a new note to the end, by keyboard and by ear alone, from English
        into German."""
        quillos = self.start({"Settings": {"Total": 1, "wave": "none", "repeatwave": "0"},
                              "Quillo 1": stored_note("Hidden one", visible=False)})
        today = datetime.date.today()
        mark = len(self.orca.said())
        self.command(quillos, "--new", "Call Tom")
        self.orca.wait_said("Call Tom", mark)

        # A daily alarm for today at midnight, so due at once.
        self.press("shift+F10", "alarm...")
        self.press("Return", "Alarm")
        self.press("Tab", "Space opens the calendar")
        self.press("space", f"{today:%A}, {today.day} {today:%B %Y}")
        self.press("Return", today.isoformat()[:-1])
        self.press("Tab", "00:00:00")
        self.press("Tab", "Alarm")
        self.press("Tab", "one time")
        self.press("Down", "daily")
        editor = quillos.wait_window("Alarm")
        mark = len(self.orca.said())
        self.desktop.key("Return")
        quillos.wait_window_gone(editor["id"])

        # It rings, and Return acknowledges it.
        window = quillos.wait_window("Alarm", ALARM_TICK + 10)
        # OK says which note rings: a caption this short is not read as a line.
        self.said_in_turn("OK push button", "Call Tom", mark, ALARM_TICK + 10)
        self.desktop.key("Return")
        quillos.wait_window_gone(window["id"], 15)

        # The overview brings the hidden note back.
        mark = len(self.orca.said())
        self.command(quillos, "--overview")
        overview = quillos.wait_window(" Quillos overview")
        self.desktop.activate(overview["id"])
        self.orca.wait_said("hidden", mark)
        # The keyboard goes with it, into its text.
        self.press("Return", "Hidden one text")
        quillos.wait_for(lambda: any(w["viewable"] for w in quillos.windows_named("Hidden one")),
                         10, "the hidden note shown")

        # German, chosen in the settings, and heard there at once and after.
        mark = len(self.orca.said())
        self.command(quillos, "--settings")
        self.desktop.activate(quillos.wait_window("Settings")["id"])
        self.orca.wait_said("light yellow", mark)
        for _ in range(3):
            self.desktop.key("Tab")
        self.press("Tab", "English")
        self.press("Down", "Deutsch")
        settings = quillos.wait_window("Einstellungen")
        self.desktop.key("Return")
        quillos.wait_window_gone(settings["id"])
        mark = len(self.orca.said())
        self.command(quillos, "--settings")
        settings = quillos.wait_window("Einstellungen")
        self.desktop.activate(settings["id"])
        said = self.orca.wait_said("hellgelb", mark)
        self.assertTrue(any("Hintergrund" in u for u in said), said)
        self.desktop.key("Escape")
        quillos.wait_window_gone(settings["id"])

        # Exit from the overview's menu button.
        mark = len(self.orca.said())
        self.desktop.activate(overview["id"])
        self.orca.wait_said("Hidden one", mark)
        self.press("shift+Tab", "Quillos suchen")
        self.press("shift+Tab", "Quillos")
        self.press("space", "über Quillos...")
        # Up from the first item comes round to the last.
        self.press("Up", "Beenden")
        self.desktop.key("Return")
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_the_alarm_window_speaks_its_ok(self):
        quillos = self.start({
            "Settings": {"Total": 1, "wave": "none", "repeatwave": "0"},
            "Quillo 1": stored_note("Call the dentist", hasrung="False",
                                    date=datetime.date.today().isoformat(),
                                    time="00:00:00")})
        mark = len(self.orca.said())
        window = quillos.wait_window("Alarm", ALARM_TICK + 10)
        said = self.orca.wait_said("OK", mark)
        self.assertTrue(any("push button" in u for u in said), said)
        self.desktop.key("Return")
        quillos.wait_window_gone(window["id"], 15)
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_the_first_start_is_read_out(self):
        mark = len(self.orca.said())
        quillos = self.start(first_start=True)
        said = self.orca.wait_said("Click its icon to make a new Quillo", mark)
        self.assertTrue(any("quillos --overview" in u for u in said), said)
        self.orca.wait_said("OK", mark)
        self.desktop.key("Return")
        self.assertEqual(quillos.choose_exit(), 0, quillos.log())


if __name__ == "__main__":
    unittest.main()
