"""Windows that work together, driven as a user drives them: commands given
while the notes still load, dialogs opened from dialogs, and notes that come
back after they were hidden or deleted. After each flow the program must still
answer a click on its tray icon and keep every note."""

import datetime
import signal
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import AccessibilityBus, SoundServer, find_accessible

# A store big enough that the notes are still coming in when the tray icon is
# already there.
MANY = 300


def many_notes(count):
    sections = {"Settings": {"Total": count, "confirmdelete": "False"}}
    for i in range(1, count + 1):
        sections[f"Quillo {i}"] = {
            "text": f"note {i}\r\nsecond line of {i}", "left": 15 * (i % 50),
            "top": 15 * (i % 40), "visible": "True" if i % 3 else "False",
            "hasrung": "True"}
    return sections


class FlowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))
        # A sound device, so that a wave file can be chosen.
        cls.sound = cls.enterClassContext(SoundServer(cls.desktop))

    def start(self, sections=None, name=None):
        quillos = self.enterContext(Quillos(
            self.desktop, name=name or self._testMethodName,
            runtime_dir=self.desktop.new_runtime_dir()))
        if sections:
            write_store(quillos.store_path, sections)
        return quillos.start()

    def untitled_notes(self, quillos):
        return [w for w in quillos.windows_named("untitled") if w["viewable"]]

    def assert_answers_tray(self, quillos):
        """A left click on the tray icon makes a new note: the program still
        takes input."""
        before = len(self.untitled_notes(quillos))
        quillos.click_tray_icon()
        quillos.wait_for(lambda: len(self.untitled_notes(quillos)) > before,
                         10, "a new note after a tray click")

    def accessible(self, quillos, role, name, window, timeout=10):
        """An object of the window titled `window`, found as a screen reader
        finds it, with its place in that window: (x, y, width, height)."""
        def found():
            tree = self.a11y.tree(quillos.pid)
            # Message boxes are alerts to a screen reader, other dialogs dialogs.
            top = (find_accessible(tree, "dialog", window)
                   or find_accessible(tree, "alert", window))
            node = find_accessible(top, role, name)
            if not node:
                return None
            # The toolkit may not know where the window manager put the
            # window's frame; places inside the window are right.
            (x, y, width, height), (left, top_y, _, _) = (node["extents"],
                                                          top["extents"])
            return x - left, y - top_y, width, height
        return quillos.wait_for(found, timeout,
                                f"the {role} {name!r} in {window!r}")

    def press(self, quillos, role, name, window, clicks=1):
        x, y, width, height = self.accessible(quillos, role, name, window)
        self.desktop.xdotool(
            "mousemove", "--window", str(quillos.wait_window(window)["id"]),
            str(x + width // 2), str(y + height // 2),
            "click", "--repeat", str(clicks), "--delay", "80", "1")

    def exit_and_read(self, quillos):
        quillos.open_tray_menu()
        self.desktop.key("Up", "Return")  # the last item, in any language
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        return quillos.read_store()

    def assert_every_note_kept(self, store, count):
        self.assertEqual(store["Settings"]["Total"], str(count))
        for i in range(1, count + 1):
            self.assertEqual(store[f"Quillo {i}"]["text"],
                             f"note {i}\r\nsecond line of {i}", f"note {i}")


class LoadingTest(FlowTest):
    """Commands given as soon as the tray icon shows, while the notes load."""

    def test_shut_down_while_loading_keeps_every_note(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                quillos = self.start(many_notes(MANY), f"loading-{sig.name}")
                quillos.dismiss_splash()
                quillos.wait_tray_icon()
                quillos.send_signal(sig)
                self.assertEqual(quillos.wait_exit(20), 0, quillos.log())
                self.assert_every_note_kept(quillos.read_store(), MANY)

    def test_save_all_while_loading_keeps_every_note(self):
        quillos = self.start(many_notes(MANY))
        quillos.dismiss_splash()
        quillos.click_tray_icon(button=3)
        quillos.wait_for(quillos.popups, 60, "the tray menu")
        self.desktop.key(*["Down"] * 5, "Return")  # "save all"
        quillos.close_popups()
        self.assert_every_note_kept(quillos.read_store(), MANY)
        self.assert_every_note_kept(self.exit_and_read(quillos), MANY)

    def test_new_note_while_loading_comes_after_the_stored_ones(self):
        quillos = self.start(many_notes(MANY))
        quillos.dismiss_splash()
        quillos.click_tray_icon()
        quillos.wait_for(lambda: self.untitled_notes(quillos), 30,
                         "the new note")
        # Once the tray menu opens, the loading is over: one new note, no other.
        quillos.open_tray_menu()
        self.desktop.key("Escape")
        self.assertEqual(len(self.untitled_notes(quillos)), 1)
        store = self.exit_and_read(quillos)
        self.assert_every_note_kept(
            dict(store, Settings={"Total": str(MANY)}), MANY)
        self.assertEqual(store["Settings"]["Total"], str(MANY + 1))
        self.assertEqual(store[f"Quillo {MANY + 1}"]["text"], "")


class DialogFlowTest(FlowTest):
    """Dialogs opened from dialogs, closed every way they can be: afterwards
    the tray icon still answers."""

    def open_settings(self, quillos):
        quillos.choose_tray_item(2)  # "settings..."
        return quillos.wait_window("Settings")

    def test_font_picker_from_the_settings(self):
        quillos = self.start()
        quillos.dismiss_splash()
        for picker_button, settings_button in (("OK", "OK"),
                                               ("Cancel", "Cancel")):
            with self.subTest(picker=picker_button, settings=settings_button):
                settings = self.open_settings(quillos)
                self.press(quillos, "push button", "Font...", "Settings")
                picker = quillos.wait_window("select font")
                self.press(quillos, "push button", picker_button,
                           "select font")
                quillos.wait_window_gone(picker["id"])
                self.press(quillos, "push button", settings_button,
                           "Settings")
                quillos.wait_window_gone(settings["id"])
                self.assert_answers_tray(quillos)

    def test_wave_picker_from_the_settings(self):
        quillos = self.start()
        # The picker opens in the folder the program runs in.
        bell = Path(self.desktop.home) / "bell.wav"
        bell.write_bytes(Path(__file__).resolve().parents[2]
                         .joinpath("resources", "bell.wav").read_bytes())
        quillos.dismiss_splash()
        settings = self.open_settings(quillos)
        self.press(quillos, "push button", "Wave...", "Settings")
        picker = quillos.wait_window("select wave file")
        self.press(quillos, "list item", "bell.wav", "select wave file",
                   clicks=2)
        quillos.wait_window_gone(picker["id"])
        self.press(quillos, "push button", "OK", "Settings")
        quillos.wait_window_gone(settings["id"])
        self.assert_answers_tray(quillos)
        self.assertEqual(self.exit_and_read(quillos)["Settings"]["wave"],
                         str(bell))

    def test_about_box_and_save_dialog(self):
        text = "Plans for the week ahead, all of them\r\nMonday\u00a0morning"
        quillos = self.start({"Settings": {"Total": 1},
                              "Quillo 1": {"text": text, "hasrung": "True",
                                           "left": 3000, "top": 3000}})
        quillos.dismiss_splash()
        quillos.choose_tray_item(1)  # "about Quillos..."
        about = quillos.wait_window("about Quillos...")
        self.press(quillos, "push button", "OK", "about Quillos...")
        quillos.wait_window_gone(about["id"])
        self.assert_answers_tray(quillos)

        # The note's menu: "save as..." is its fifth item. The save dialog
        # opens in the home folder (no documents folder is named there) with
        # the caption as the file's name; Enter takes it.
        note = quillos.wait_window("Plans for the week ahead, all ...")
        self.desktop.click(note["id"], 10, 10)
        quillos.wait_for(quillos.popups, 10, "the note menu")
        self.desktop.key(*["Down"] * 5, "Return")
        quillos.close_popups()
        saving = quillos.wait_window("Save As")
        self.desktop.key("Return")
        quillos.wait_window_gone(saving["id"])
        saved = self.desktop.home / "Plans for the week ahead, all.txt"
        quillos.wait_for(saved.exists, 10, "the saved file")
        self.assertEqual(saved.read_bytes(),
                         "Plans for the week ahead, all of them\nMonday\u00a0morning\n"
                         .encode())
        self.assert_answers_tray(quillos)

    def test_calendar_from_the_alarm_editor(self):
        # The calendar opens at the editor's date: today's, so that the day picked is
        # tomorrow and the alarm set does not ring at once as missed.
        quillos = self.start({"Settings": {"Total": 1},
                              "Quillo 1": {"text": "Dentist", "hasrung": "True",
                                           "date": datetime.date.today().isoformat(),
                                           "left": 3000, "top": 3000}})
        quillos.dismiss_splash()
        note = quillos.wait_window("Dentist")
        tomorrow = datetime.date.today() + datetime.timedelta(1)
        for pick, editor_button in ((None, "Cancel"), (tomorrow, "OK")):
            with self.subTest(pick=pick, editor=editor_button):
                # The note's icon opens its menu; "alarm..." is its first item.
                self.desktop.click(note["id"], 10, 10)
                quillos.wait_for(quillos.popups, 10, "the note menu")
                self.desktop.key("Down", "Return")
                editor = quillos.wait_window("Alarm")
                self.press(quillos, "text", "Date", "Alarm")
                calendar = quillos.wait_for(
                    lambda: next((w for w in quillos.windows()
                                  if (info := self.desktop.window_info(w))
                                  and info["viewable"] and info["name"]
                                  and info["name"].startswith("current: ")), None),
                    10, "the calendar")
                if pick and pick.month == datetime.date.today().month:
                    self.press(quillos, "list item", f"{pick:%A}, {pick.day} {pick:%B %Y}",
                               self.desktop.window_info(calendar)["name"])
                else:
                    info = self.desktop.window_info(calendar)
                    # The window's own background, below the last row of days.
                    self.desktop.click(calendar, info["width"] // 2,
                                       info["height"] - 3)
                quillos.wait_window_gone(calendar)
                self.press(quillos, "push button", editor_button, "Alarm")
                quillos.wait_window_gone(editor["id"])
                self.assert_answers_tray(quillos)

    def test_alarm_acknowledged_while_another_window_has_the_focus(self):
        today = datetime.date.today()
        quillos = self.start({
            # A looping sound: OK answers at once, not after the first round.
            "Settings": {"Total": 2, "wave": "none", "repeatwave": "1"},
            "Quillo 1": {"text": "Ring", "date": today.isoformat(),
                         "time": "00:00:00", "hasrung": "False"},
            "Quillo 2": {"text": "Other", "hasrung": "True",
                         "left": 6000, "top": 6000}})
        quillos.dismiss_splash()
        alarm = quillos.wait_window("Alarm", 40)
        # The window manager hands the focus over; the program keeps it on the
        # alarm, which is modal, so there is no waiting for the hand-over.
        self.desktop.xdotool("windowactivate",
                             str(quillos.wait_window("Other")["id"]))
        time.sleep(0.5)
        self.press(quillos, "push button", "OK", "Alarm")
        quillos.wait_window_gone(alarm["id"])
        self.assert_answers_tray(quillos)


class NoteLifeTest(FlowTest):
    """Notes that are hidden and shown again, deleted, typed into with odd
    keys, or carry odd stored values."""

    CLOSE_FROM_RIGHT = 14  # the caption bar's close button, from the right edge
    ICON = (10, 10)        # the caption bar's icon

    def close_button(self, note):
        self.desktop.click(note["id"], note["width"] - self.CLOSE_FROM_RIGHT, 12)

    def assert_off_the_task_bar(self, quillos, title):
        note = quillos.wait_window(title)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR",
                      self.desktop.net_wm_state(note["id"]), title)
        return note

    def test_a_note_shown_again_stays_off_the_task_bar(self):
        quillos = self.start({"Settings": {"Total": 1},
                              "Quillo 1": {"text": "Shopping", "hasrung": "True",
                                           "left": 3000, "top": 3000}})
        quillos.dismiss_splash()
        note = self.assert_off_the_task_bar(quillos, "Shopping")
        for hide_all in (True, False):  # "hide all", then "show all"
            quillos.choose_tray_item(3)
            if hide_all:
                quillos.wait_window_gone(note["id"])
        note = self.assert_off_the_task_bar(quillos, "Shopping")
        # Alt+F4 hides it; its entry in the tray list shows it again.
        self.desktop.click(note["id"], note["width"] // 2,
                           note["height"] // 2)
        self.desktop.key("alt+F4")
        quillos.wait_window_gone(note["id"])
        quillos.choose_tray_item(7)
        self.assert_off_the_task_bar(quillos, "Shopping")

    def test_a_deleted_note_is_not_reached_from_the_overview(self):
        quillos = self.start({
            "Settings": {"Total": 2, "confirmdelete": "False",
                         "showoverview": "True"},
            "Quillo 1": {"text": "Keep", "hasrung": "True", "left": 1500,
                         "top": 1500},
            "Quillo 2": {"text": "Gone", "hasrung": "True", "left": 9000,
                         "top": 1500}})
        quillos.dismiss_splash()
        overview = quillos.wait_window(" Quillos overview")
        gone = quillos.wait_window("Gone")
        self.desktop.click(gone["id"], gone["width"] // 2, gone["height"] // 2)
        self.close_button(gone)
        quillos.wait_window_gone(gone["id"])
        # The deleted note is still the active one: the empty part of the
        # list offers no menu for it.
        self.desktop.click(overview["id"], overview["width"] - 10,
                           overview["height"] - 10, button=3)
        time.sleep(1.5)
        self.assertEqual(quillos.popups(), [])
        self.assert_answers_tray(quillos)
        store = self.exit_and_read(quillos)
        self.assertEqual(store["Settings"]["Total"], "2")
        self.assertEqual([store["Quillo 1"]["text"], store["Quillo 2"]["text"]],
                         ["Keep", ""])

    def test_alt_keys_keep_the_rules_of_typing(self):
        full = "x" * 2000
        quillos = self.start({"Settings": {"Total": 2},
                              "Quillo 1": {"text": full, "hasrung": "True",
                                           "left": 1500, "top": 1500},
                              "Quillo 2": {"text": "mail", "hasrung": "True",
                                           "left": 9000, "top": 1500}})
        quillos.dismiss_splash()
        for title, keys in (("x" * 30 + "...", ("alt+q", "alt+shift+2", "alt+z")),
                            ("mail", ("alt+shift+2", "shift+2", "h"))):
            note = quillos.wait_window(title)
            self.desktop.click(note["id"], note["width"] // 2,
                               note["height"] // 2)
            self.desktop.key("ctrl+End", *keys)
        quillos.wait_window("mailh")
        store = self.exit_and_read(quillos)
        self.assertEqual(store["Quillo 1"]["text"], full)
        self.assertEqual(store["Quillo 2"]["text"], "mailh")

    def test_unknown_repetitions_are_none(self):
        today = datetime.date.today()
        quillos = self.start({
            "Settings": {"Total": 2, "wave": "none", "repeatwave": "1"},
            # Hidden, with an armed alarm that repeats in no known way.
            "Quillo 1": {"text": "Odd alarm", "date": today.isoformat(),
                         "time": "00:00:00", "hasrung": "False",
                         "reoccur": 99, "visible": "False"},
            "Quillo 2": {"text": "Odd code", "hasrung": "True", "reoccur": 7,
                         "left": 9000, "top": 1500}})
        quillos.dismiss_splash()
        alarm = quillos.wait_window("Alarm", 40)
        rang = time.monotonic()
        # The alarm shows the hidden note, still off the task bar.
        self.assert_off_the_task_bar(quillos, "Odd alarm")
        self.press(quillos, "push button", "OK", "Alarm")
        quillos.wait_window_gone(alarm["id"])

        note = quillos.wait_window("Odd code")
        self.desktop.click(note["id"], *self.ICON)
        quillos.wait_for(quillos.popups, 10, "the note menu")
        self.desktop.key("Down", "Return")  # "alarm..."
        editor = quillos.wait_window("Alarm")
        self.press(quillos, "push button", "OK", "Alarm")
        quillos.wait_window_gone(editor["id"])

        # The next look of the watch comes and goes without a second ring.
        time.sleep(max(0, rang + 25 - time.monotonic()))
        self.assertIsNone(quillos.find_window("Alarm"))
        store = self.exit_and_read(quillos)
        self.assertEqual(store["Quillo 1"]["hasrung"], "True")
        self.assertEqual(store["Quillo 1"]["reoccur"], "0")
        self.assertEqual(store["Quillo 2"]["reoccur"], "0")

    def test_german_questions_have_german_buttons(self):
        quillos = self.start({"Settings": {"Total": 1, "language": 1},
                              "Quillo 1": {"text": "Brot", "hasrung": "True",
                                           "left": 3000, "top": 3000}})
        quillos.dismiss_splash()
        note = quillos.wait_window("Brot")
        self.close_button(note)
        question = quillos.wait_window("Aufgepasst")
        self.accessible(quillos, "push button", "Ja", "Aufgepasst")
        self.press(quillos, "push button", "Nein", "Aufgepasst")
        quillos.wait_window_gone(question["id"])
        store = self.exit_and_read(quillos)
        self.assertEqual(store["Quillo 1"]["text"], "Brot")


if __name__ == "__main__":
    unittest.main()
