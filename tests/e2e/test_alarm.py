"""Alarms on a real desktop: notes whose alarms are due ring one after the
other in the alarm window, with the note's caption, the sound really plays into
a sound server until OK, and the store keeps what ringing did to the alarms.
Where a notification server runs, each alarm is also a notice there for as
long as its window is up. OK has the keyboard from the start."""

import datetime
import os
import signal
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import (AccessibilityBus, NotificationServer, Recording,
                      SoundServer, find_accessible)

# Every note looks at its alarm this often.
TICK = 20
# The program's own bell lasts 1.6 s, and is loud only at its start: loud
# parts further apart than this come from a loop.
BELL_SECONDS = 1.6
# The alarm window and its OK button, in twips, to click OK at any resolution.
WINDOW_TWIPS = (4275, 1125)
OK_CENTRE_TWIPS = (1560 + 1110 / 2, 780 + 315 / 2)


class AlarmTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.sound = cls.enterClassContext(SoundServer(cls.desktop))
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def alarm_lines(self, quillos):
        """The two lines of the alarm window, as a screen reader reads them."""
        def lines():
            window = find_accessible(self.a11y.tree(quillos.pid), "dialog",
                                     "Alarm")
            labels = [c["name"] for c in window["children"]
                      if c["role"] == "label"] if window else []
            return labels if len(labels) == 2 else None
        return quillos.wait_for(lines, 10, "the alarm window's lines")

    def press_ok(self, quillos, window):
        x = window["width"] * OK_CENTRE_TWIPS[0] // WINDOW_TWIPS[0]
        y = window["height"] * OK_CENTRE_TWIPS[1] // WINDOW_TWIPS[1]
        self.desktop.click(window["id"], int(x), int(y))
        quillos.wait_window_gone(window["id"])

    def test_due_alarms_ring_one_after_the_other_and_are_kept(self):
        today = datetime.date.today()
        quillos = self.enterContext(Quillos(self.desktop, name="alarms"))
        yesterday = (today - datetime.timedelta(1)).isoformat()
        write_store(quillos.store_path, {
            "Settings": {"Total": 4, "wave": "none", "repeatwave": "1"},
            "Quillo 1": {"text": "Call the dentist", "date": today.isoformat(),
                         "time": "00:00:00", "hasrung": "False",
                         "reoccur": 0},
            "Quillo 2": {"text": "Water the plants",
                         "date": (today - datetime.timedelta(21)).isoformat(),
                         "time": "00:00:00", "hasrung": "False",
                         "reoccur": 1},
            # Written without an alarm: were it taken for one, it would ring
            # before the next note.
            "Quillo 3": {"text": "No alarm here"},
            # Missed while the computer was off, its time of day still ahead.
            "Quillo 4": {"text": "Feed the cat", "date": yesterday,
                         "time": "23:59:00", "hasrung": "False",
                         "reoccur": 0},
        })
        recording = self.enterContext(self.sound.record())
        quillos.start().dismiss_splash()

        # Both are due at the first tick; the first note rings first.
        first = quillos.wait_window("Alarm", TICK + 10)
        self.assertEqual(self.alarm_lines(quillos),
                         [f"{today.isoformat()} - 00:00:00", "Call the dentist"])
        self.desktop.screenshot("alarm-window.png")

        quillos.wait_for(lambda: any(not s["corked"]
                                     for s in self.sound.streams()),
                         10, "a sound playing into the sink")
        # Long enough for the loop to come round and for the sink to render it.
        time.sleep(2 * BELL_SECONDS + 2)
        self.press_ok(quillos, first)
        quillos.wait_for(lambda: not self.sound.streams(), 10,
                         "the sound to stop after OK")
        loud = Recording.loud_seconds(recording.stop())
        self.assertGreater(loud, BELL_SECONDS, "no sound, or no loop")

        second = quillos.wait_window("Alarm", TICK + 10)
        self.assertEqual(self.alarm_lines(quillos), [
            f"missed: {(today - datetime.timedelta(21)).isoformat()}"
            " - 00:00:00", "Water the plants"])
        self.press_ok(quillos, second)

        third = quillos.wait_window("Alarm", TICK + 10)
        self.assertEqual(self.alarm_lines(quillos),
                         [f"missed: {yesterday} - 23:59:00", "Feed the cat"])
        self.press_ok(quillos, third)

        quillos.open_tray_menu()
        self.desktop.key("x")
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        store = quillos.read_store()
        self.assertEqual(store["Quillo 1"]["hasrung"], "True")
        self.assertEqual(store["Quillo 1"]["date"], today.isoformat())
        self.assertEqual(store["Quillo 2"]["hasrung"], "False")
        self.assertEqual(store["Quillo 2"]["date"],
                         (today + datetime.timedelta(1)).isoformat())
        self.assertEqual(store["Quillo 3"]["hasrung"], "True")
        self.assertEqual(store["Quillo 4"]["hasrung"], "True")

    def test_ok_has_the_keyboard_while_the_sound_is_heard_once(self):
        quillos = self.enterContext(Quillos(self.desktop, name="alarm-keys"))
        write_store(quillos.store_path, {
            "Settings": {"Total": 1, "wave": "none", "repeatwave": "0"},
            "Quillo 1": {"text": "Call the dentist", "hasrung": "False",
                         "date": datetime.date.today().isoformat(),
                         "time": "00:00:00"},
        })
        quillos.start().dismiss_splash()
        window = quillos.wait_window("Alarm", TICK + 10)

        def ok_focused():
            ok = find_accessible(self.a11y.tree(quillos.pid), "push button", "OK")
            return ok if ok and ok["focused"] else None
        quillos.wait_for(ok_focused, 10, "the keyboard on OK")
        # Pressed while the bell still sounds, Return is taken once it has ended.
        self.desktop.key("Return")
        quillos.wait_window_gone(window["id"], BELL_SECONDS + 10)
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_wave_that_is_a_pipe_rings_the_own_bell_and_hangs_nothing(self):
        quillos = self.enterContext(Quillos(self.desktop, name="alarm-pipe"))
        # Opening a pipe for reading waits for a writer that never comes.
        pipe = quillos.config_home / "ring.wav"
        os.mkfifo(pipe)
        write_store(quillos.store_path, {
            "Settings": {"Total": 1, "wave": str(pipe), "repeatwave": "1"},
            "Quillo 1": {"text": "Call the dentist", "hasrung": "False",
                         "date": datetime.date.today().isoformat(),
                         "time": "00:00:00"},
        })
        quillos.start().dismiss_splash()
        window = quillos.wait_window("Alarm", TICK + 10)
        quillos.wait_for(lambda: any(not s["corked"]
                                     for s in self.sound.streams()),
                         10, "the program's own bell")
        self.press_ok(quillos, window)
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def test_alarm_is_a_notice_that_shows_the_note_and_goes_with_ok(self):
        today = datetime.date.today().isoformat()
        server = self.enterContext(NotificationServer(
            self.desktop, ("actions", "body", "body-markup")))
        quillos = self.enterContext(Quillos(self.desktop, name="alarm-notice"))
        write_store(quillos.store_path, {
            "Settings": {"Total": 1, "wave": "none", "repeatwave": "1"},
            "Quillo 1": {"text": "Dentist\r\nbring <card> & cash",
                         "date": today, "time": "00:00:00",
                         "hasrung": "False"},
        })
        quillos.start().dismiss_splash()

        notice = server.next_event(TICK + 10, "no notice")
        window = quillos.wait_window("Alarm")
        caption = "Dentist bring <card> & cash"
        self.assertEqual(notice["summary"], caption)
        # The server shows markup: the note's text must not be taken for it.
        self.assertEqual(notice["body"], f"{today} - 00:00:00\n\n"
                         "Dentist\nbring &lt;card&gt; &amp; cash")
        self.assertEqual(notice["hints"]["urgency"], 2)
        self.assertIs(notice["hints"]["suppress-sound"], True)
        self.assertEqual(notice["expire"], 0)
        # One action: the click on the notice, which some servers show as a
        # button too.
        self.assertEqual(notice["actions"], ["default", "Show note"])

        # Put away behind the alarm, the note comes up through the notice.
        note = quillos.find_window(caption)
        self.desktop.xdotool("windowminimize", str(note["id"]))
        quillos.wait_window_gone(note["id"])
        server.invoke(notice["notify"] + 1, "default")  # someone else's notice
        time.sleep(1)
        self.assertIsNone(quillos.find_window(caption))
        server.invoke(notice["notify"], "show")  # a key the notice never had
        time.sleep(1)
        self.assertIsNone(quillos.find_window(caption))
        server.invoke(notice["notify"], "default")
        quillos.wait_window(caption, 10)

        self.press_ok(quillos, window)
        self.assertEqual(server.next_event(10, "no withdrawal"),
                         {"closed": notice["notify"]})
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())


if __name__ == "__main__":
    unittest.main()
