"""Commands from outside the program: over the session bus (org.quillos.Quillos)
and from the command line (quillos --new, --show-all, ...), as a desktop's
global shortcut or a script gives them."""

import datetime
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import INTERFACE, Bus, SessionBus

OVERVIEW = " Quillos overview"
SETTINGS = "Settings"
ABOUT = "about Quillos..."
NOTE_LIMIT = 2000
# Every note looks at its alarm this often.
ALARM_TICK = 20


class CommandsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.enterClassContext(SessionBus(cls.desktop))
        cls.bus = Bus(cls.desktop)

    def running_copy(self, name):
        quillos = self.enterContext(Quillos(self.desktop, name=name)).start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        quillos.wait_for(self.bus.answers, 15, "the commands on the bus")
        return quillos

    def command_line(self, quillos, *args):
        """Runs quillos with a command line beside the copy, as a shortcut
        does: (exit status, what it printed on standard error)."""
        result = subprocess.run([str(quillos.binary), *args], env=quillos.environment,
                                capture_output=True, text=True, timeout=60)
        return result.returncode, result.stderr

    def assert_shown(self, quillos, titles, shown):
        def all_so():
            infos = [quillos.windows_named(title) for title in titles]
            return all(info and any(i["viewable"] for i in info) == shown
                       for info in infos)
        quillos.wait_for(all_so, 10, f"{titles} {'shown' if shown else 'hidden'}")

    def test_each_option_reaches_the_running_copy(self):
        quillos = self.running_copy("commands-cli")
        self.assertEqual(self.command_line(quillos, "--new", "Buy milk"), (0, ""))
        self.assertEqual(self.command_line(quillos, "--new"), (0, ""))
        self.assertEqual(self.bus.captions(), ["Buy milk", "untitled"])
        notes = ["Buy milk", "untitled"]
        self.assert_shown(quillos, notes, True)

        self.assertEqual(self.command_line(quillos, "--hide-all"), (0, ""))
        self.assert_shown(quillos, notes, False)
        self.assertEqual(self.command_line(quillos, "--show-all"), (0, ""))
        self.assert_shown(quillos, notes, True)

        self.assertEqual(self.command_line(quillos, "--overview"), (0, ""))
        quillos.wait_window(OVERVIEW)
        self.assertEqual(self.command_line(quillos, "--overview"), (0, ""))
        quillos.wait_for(lambda: not quillos.find_window(OVERVIEW), 10,
                         "the overview to hide")

        self.assertEqual(self.command_line(quillos, "--save-all"), (0, ""))
        store = quillos.read_store()
        self.assertEqual(store["Settings"]["Total"], "2")
        self.assertEqual(store["Quillo 1"]["text"], "Buy milk")

        # A wrong command line is refused before anything is handed over.
        status, said = self.command_line(quillos, "--hide-all", "--quit")
        self.assertEqual(status, 2)
        self.assertIn("cannot go together", said)

        self.assertEqual(self.command_line(quillos, "--quit"), (0, ""))
        self.assertEqual(quillos.wait_exit(), 0)
        self.assertEqual(quillos.read_store()["Settings"]["Total"], "2")

        for option in ("--show-all", "--hide-all", "--overview", "--save-all", "--settings",
                       "--about", "--quit"):
            with self.subTest(option=option):
                status, said = self.command_line(quillos, option)
                self.assertEqual(status, 1)
                self.assertIn("Quillos is not running", said)

    def test_settings_and_about_open_and_are_answered_at_once(self):
        quillos = self.running_copy("commands-dialogs")
        self.assertEqual(self.command_line(quillos, "--settings"), (0, ""))
        settings = quillos.wait_window(SETTINGS)
        # Asked again, the dialog that is open comes to the front; no second opens.
        self.assertEqual(self.bus.call("Settings"), (0, None))
        time.sleep(1)
        self.assertEqual(len(quillos.windows_named(SETTINGS)), 1)
        # Another dialog waits until this one is answered.
        status, said = self.command_line(quillos, "--about")
        self.assertEqual(status, 1)
        self.assertIn("waiting for an answer", said)
        self.desktop.activate(settings["id"])
        self.desktop.key("Escape")
        quillos.wait_window_gone(settings["id"])

        self.assertEqual(self.bus.call("About"), (0, None))
        about = quillos.wait_window(ABOUT)
        self.desktop.activate(about["id"])
        self.desktop.key("Return")
        quillos.wait_window_gone(about["id"])
        self.assertEqual(self.command_line(quillos, "--quit"), (0, ""))
        self.assertEqual(quillos.wait_exit(), 0)

    def test_new_starts_quillos_when_none_runs(self):
        quillos = self.enterContext(Quillos(
            self.desktop, name="commands-start",
            args=("--new", "Call Tom at five"))).start()
        quillos.dismiss_splash()
        quillos.wait_window("Call Tom at five")
        self.assertEqual(self.bus.captions(), ["Call Tom at five"])
        self.assertEqual(self.command_line(quillos, "--quit"), (0, ""))
        self.assertEqual(quillos.wait_exit(), 0)
        self.assertEqual(quillos.read_store()["Quillo 1"]["text"], "Call Tom at five")

    def test_commands_wait_for_a_copy_still_starting(self):
        quillos = self.enterContext(Quillos(self.desktop, name="commands-starting")).start()
        # The copy holds the lock while its splash shows, and takes commands
        # once the splash has closed by itself and its notes are in.
        quillos.wait_for(quillos.find_splash, 15, "the splash")
        self.assertEqual(self.command_line(quillos, "--quit"), (0, ""))
        self.assertEqual(quillos.wait_exit(), 0)

    def test_two_news_at_once_make_two_notes_in_one_copy(self):
        # Neither finds a copy running: one becomes it, the other hands its
        # note over once that one takes commands.
        first = self.enterContext(Quillos(self.desktop, name="commands-race-1",
                                          args=("--new", "First")))
        second = self.enterContext(Quillos(self.desktop, name="commands-race-2",
                                           config_home=first.config_home,
                                           args=("--new", "Second")))
        first.start()
        second.start()
        # The splashes close by themselves.
        ended = self.wait_one_ends(first, second)
        self.assertEqual(ended.proc.returncode, 0, ended.log())
        running = second if ended is first else first
        running.wait_for(
            lambda: sorted(self.bus.captions(check=False) or []) == ["First", "Second"],
            15, "both notes")
        self.assertEqual(self.command_line(running, "--quit"), (0, ""))
        self.assertEqual(running.wait_exit(), 0)

    def wait_one_ends(self, *copies):
        return copies[0].wait_for(
            lambda: next((c for c in copies if not c.running()), None), 30,
            "one copy to end")

    def test_long_texts_and_bad_calls(self):
        quillos = self.running_copy("commands-bus")
        # Cut as pasted text is: a line break counts two, "@" stays.
        lines = "line @\n" * 715  # 5005 characters
        self.assertEqual(self.bus.call("NewNote", "s", lines), (0, None))
        self.assertEqual(self.bus.call("SaveAll"), (0, None))
        kept = quillos.read_store()["Quillo 1"]["text"]
        self.assertEqual(len(kept), NOTE_LIMIT)
        self.assertEqual(kept, ("line @\r\n" * 250)[:NOTE_LIMIT])

        for method, signature, args, said in [
                ("NewNote", "i", (5,), "NewNote takes one string"),
                ("NewNote", "ss", ("a", "b"), "NewNote takes one string"),
                ("NewNote", "", (), "NewNote takes one string"),
                ("ShowAll", "s", ("x",), "ShowAll takes no arguments"),
                ("Delete", "", (), "Quillos has no method 'Delete'")]:
            with self.subTest(method=method, signature=signature):
                status, error = self.bus.call(method, signature, *args)
                self.assertNotEqual(status, 0)
                self.assertIn(said, error)
        status, error = self.bus.call("Set", "ssv", INTERFACE, "Captions", "as", 0,
                                      interface="org.freedesktop.DBus.Properties")
        self.assertNotEqual(status, 0)
        self.assertIn("cannot be set", error)

        # The program goes on as before.
        self.assertEqual(self.bus.call("NewNote", "s", "Still here"), (0, None))
        quillos.wait_window("Still here")
        self.assertEqual(len(self.bus.captions()), 2)
        self.assertTrue(quillos.running())
        self.assertEqual(quillos.choose_exit(), 0)

    def test_commands_are_refused_while_an_alarm_waits(self):
        quillos = self.enterContext(Quillos(self.desktop, name="commands-alarm"))
        write_store(quillos.store_path, {
            "Settings": {"Total": 1, "wave": "none"},
            "Quillo 1": {"text": "Call the dentist", "hasrung": "False",
                         "date": datetime.date.today().isoformat(),
                         "time": "00:00:00"},
        })
        quillos.start().dismiss_splash()
        quillos.wait_window("Alarm", ALARM_TICK + 10)
        # Answered at once, not kept waiting until the alarm is acknowledged.
        status, error = self.bus.call("NewNote", "s", "Later")
        self.assertNotEqual(status, 0)
        self.assertIn("An alarm is waiting for its OK", error)
        status, said = self.command_line(quillos, "--quit")
        self.assertEqual(status, 1)
        self.assertIn("An alarm is waiting for its OK", said)
        self.assertEqual(self.bus.captions(), ["Call the dentist"])
        self.assertTrue(quillos.running())
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())


if __name__ == "__main__":
    unittest.main()
