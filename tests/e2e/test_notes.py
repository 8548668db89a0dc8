"""Notes on a real X desktop, made and used as a user would: a click on the tray
icon, typing, the tray menu, Alt+F4; checked through the note windows, their
titles (the caption text) and the store."""

import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import VirtualDesktop, Quillos, wait_until, write_store

# The virtual screen has 96 DPI, so the store's twips are 15 to a pixel.
TWIPS_PER_PIXEL = 15
# A new note's designed size, 2055 × 1425 twips.
NOTE_SIZE = (137, 95)
# A new note that would lie on an older one moves down by 1.2 caption bars
# (270 twips each).
CASCADE_STEP = 1.2 * 270 / TWIPS_PER_PIXEL

# Places of tray menu items, counted from the top without separators, while
# notes exist (the items above them are enabled then).
HIDE_ALL = 3
SAVE_ALL = 5
NEW = 6


def geometry(info):
    return (info["x"], info["y"], info["width"], info["height"])


def stored_geometry(section):
    """A stored note's left, top, width and height, in pixels."""
    return tuple(float(section[key]) / TWIPS_PER_PIXEL
                 for key in ("left", "top", "width", "height"))


class NotesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def setUp(self):
        # A lock left behind by one test must fail that test only.
        self.runtime_dir = self.desktop.new_runtime_dir()

    def copy(self, role, config_home=None):
        """A copy of the program, not yet started, cleaned up with the test."""
        return self.enterContext(Quillos(
            self.desktop, name=f"{self._testMethodName}-{role}",
            config_home=config_home, runtime_dir=self.runtime_dir))

    def bring_up(self, quillos):
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def new_note(self, quillos, make):
        """Runs `make` and returns the new untitled note window it made."""
        before = {info["id"] for info in quillos.windows_named("untitled")}
        make()
        return quillos.wait_for(
            lambda: next((info for info in quillos.windows_named("untitled")
                          if info["viewable"] and info["id"] not in before),
                         None), 15, "a new note")

    def assert_title(self, wid, title, timeout=10):
        """Waits for typed keys to reach the note, then compares its title."""
        current = lambda: self.desktop.window_info(wid)["name"]
        try:
            wait_until(lambda: current() == title, timeout, "the title")
        except TimeoutError:
            pass
        self.assertEqual(current(), title, "the note's caption")

    def assert_exit(self, quillos):
        self.assertEqual(quillos.choose_exit(), 0,
                         f"exit status; log:\n{quillos.log()}")

    def watch_active_window(self):
        """Starts noting every window the window manager gives the focus; the
        function returned stops and tells their ids."""
        spy = subprocess.Popen(["xprop", "-spy", "-root", "_NET_ACTIVE_WINDOW"],
                               env=self.desktop.env, stdout=subprocess.PIPE, text=True)
        self.addCleanup(spy.wait, 5)
        self.addCleanup(spy.kill)
        spy.stdout.readline()  # listening: it tells what is active now

        def stop():
            spy.terminate()
            return {int(line.split("#")[1], 16) for line in spy.communicate()[0].splitlines()
                    if "#" in line}
        return stop

    def active_window(self):
        """The window the window manager has given the focus, or 0."""
        return int(self.desktop.x("xdotool", "getactivewindow", check=False) or 0)

    def caption_colour(self, wid):
        """The colour of a note's caption bar, right of its text."""
        info = self.desktop.window_info(wid)
        pixel = self.desktop.x("import", "-window", "root", "-crop",
                               f"1x1+{info['x'] + 88}+{info['y'] + 12}", "-depth", "8",
                               "txt:-").splitlines()[-1]
        return pixel.split()[2]  # "0,0: (0,0,128)  #000080  navy"

    def test_typed_note_is_saved_and_comes_back_in_place(self):
        first = self.bring_up(self.copy("first"))
        note = self.new_note(first, first.click_tray_icon)
        self.assertEqual((note["width"], note["height"]), NOTE_SIZE)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR",
                      self.desktop.property(note["id"], "_NET_WM_STATE") or "",
                      "a note has no task bar button")
        width, height = self.desktop.size
        self.assertAlmostEqual(note["x"] + note["width"] / 2, width / 2,
                               delta=1)
        self.assertAlmostEqual(note["y"] + note["height"] / 2, height / 2,
                               delta=1)

        # The note is active as it appears: the keys go straight into it.
        self.desktop.type_text("Call Tom")
        self.desktop.key("Return")
        self.desktop.type_text("at f@\u00fcnf")
        self.assert_title(note["id"], "Call Tom at f\u00fcnf")

        first.choose_tray_item(SAVE_ALL)
        saved = first.wait_for(lambda: first.read_store().get("Quillo 1"), 10,
                               "the saved note")
        self.assertEqual(first.read_store()["Settings"]["Total"], "1")
        self.assertEqual(saved["text"], "Call Tom\r\nat f\u00fcnf")
        self.assertEqual(saved["visible"], "True")
        self.assertEqual(stored_geometry(saved), geometry(note))
        self.assert_exit(first)

        again = self.bring_up(self.copy("again", first.config_home))
        back = again.wait_window("Call Tom at f\u00fcnf")
        self.assertEqual(geometry(back), geometry(note))
        self.assert_exit(again)
        self.assertEqual(again.read_store()["Quillo 1"]["text"],
                         "Call Tom\r\nat f\u00fcnf")

    def test_new_notes_cascade_one_step_lower_each(self):
        quillos = self.bring_up(self.copy("only"))
        notes = [self.new_note(quillos, quillos.click_tray_icon),
                 self.new_note(quillos, quillos.click_tray_icon),
                 self.new_note(quillos, lambda: quillos.choose_tray_item(NEW))]
        self.desktop.screenshot("cascade.png")

        # Each note is placed from its twips, so a pixel of rounding is fine.
        first = notes[0]
        for step, note in enumerate(notes):
            with self.subTest(note=step + 1):
                now = self.desktop.window_info(note["id"])
                self.assertTrue(now["viewable"])
                self.assertEqual(now["x"], first["x"])
                self.assertAlmostEqual(now["y"] - first["y"],
                                       step * CASCADE_STEP, delta=1)

    def test_stored_notes_come_back_shown_or_hidden(self):
        quillos = self.copy("only")
        write_store(quillos.store_path, {
            "Settings": {"Total": 2},
            "Quillo 1": {"text": "Out of sight", "left": 1500, "top": 1500,
                         "visible": "False"},
            "Quillo 2": {"text": "In plain view", "left": 3000, "top": 4500,
                         "width": 2400, "height": 1800, "visible": "True"},
        })
        self.bring_up(quillos)
        shown = quillos.wait_window("In plain view")
        self.assertEqual(geometry(shown), (200, 300, 160, 120))

        # The check marks of the tray list are seen on the screenshot only.
        quillos.open_tray_menu()
        self.desktop.screenshot("stored-notes-menu.png")
        self.desktop.key("Escape")
        quillos.close_popups()

        # The hidden note was loaded but not shown: no window of its shows, and
        # "save all" keeps it, still hidden.
        self.assertIsNone(quillos.find_window("Out of sight"))
        quillos.choose_tray_item(5)  # "save all"
        quillos.wait_for(lambda: quillos.read_store().get("Quillo 1"), 10,
                         "the saved notes")
        store = quillos.read_store()
        self.assertEqual((store["Quillo 1"]["text"], store["Quillo 1"]["visible"]),
                         ("Out of sight", "False"))

        # Shown for the first time from its tray entry, below the disabled
        # heading, it comes up with its text and takes typing at once.
        quillos.choose_tray_item(7)
        hidden = quillos.wait_window("Out of sight")
        self.assertEqual(geometry(hidden)[:2], (100, 100))
        self.desktop.type_text("Now ")
        self.assert_title(hidden["id"], "Now Out of sight")
        self.assert_exit(quillos)
        store = quillos.read_store()
        self.assertEqual((store["Quillo 1"]["text"], store["Quillo 1"]["visible"]),
                         ("Now Out of sight", "True"))

    def test_stored_notes_come_up_without_taking_the_focus(self):
        quillos = self.copy("only")
        store = {"Settings": {"Total": 4}}
        for i in range(1, 5):
            store[f"Quillo {i}"] = {"text": f"Note {i}", "left": 3000 * i, "top": 3000,
                                    "visible": "True", "ontop": str(i == 2)}
        write_store(quillos.store_path, store)
        ever_active = self.watch_active_window()
        self.bring_up(quillos)
        notes = [quillos.wait_window(f"Note {i}")["id"] for i in range(1, 5)]
        last = notes[-1]
        # The keyboard stays where the user had it: no note is handed it on the
        # way, nor the last one at the end.
        time.sleep(0.5)
        self.assertEqual(ever_active() & set(notes), set())
        self.desktop.activate(last)
        self.desktop.type_text("x")
        self.assert_title(last, "xNote 4")

        # Each note takes the focus when clicked, the note kept on top too; the one
        # that had it turns to the caption colours of those that never had it.
        kept_on_top = notes[1]
        self.desktop.click(kept_on_top, 60, 60)
        wait_until(lambda: self.active_window() == kept_on_top, 10, "the clicked note active")
        self.desktop.type_text("y")
        self.assert_title(kept_on_top, "Note 2y")  # clicked below the text
        self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.net_wm_state(kept_on_top))
        wait_until(lambda: self.caption_colour(last) == self.caption_colour(notes[2]), 10,
                   "the caption colours of an inactive note")
        self.assertNotEqual(self.caption_colour(kept_on_top), self.caption_colour(last))

        # "show all" after "hide all" ends as the start did. The toolkit makes the
        # native window of a note anew when it shows it after its stay-on-top flag
        # changed: the new one too is off the task bar.
        quillos.choose_tray_item(HIDE_ALL)
        for wid in notes:
            quillos.wait_window_gone(wid)
        ever_active = self.watch_active_window()
        quillos.choose_tray_item(HIDE_ALL)
        notes = [quillos.wait_window(title)["id"]
                 for title in ("Note 1", "Note 2y", "Note 3", "xNote 4")]
        wait_until(lambda: self.active_window() == notes[-1], 10, "the last note active")
        self.assertEqual(ever_active() & set(notes), {notes[-1]})
        wait_until(lambda: {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"}
                   <= self.desktop.net_wm_state(notes[1]), 10,
                   "the note kept on top above the others and off the task bar")
        self.assert_exit(quillos)

    def test_alt_f4_hides_a_note_that_is_still_saved(self):
        quillos = self.bring_up(self.copy("only"))
        note = self.new_note(quillos, quillos.click_tray_icon)
        self.desktop.type_text("Keep me")
        self.assert_title(note["id"], "Keep me")

        self.desktop.key("alt+F4")
        quillos.wait_window_gone(note["id"])
        self.assertTrue(quillos.running(), f"log:\n{quillos.log()}")

        self.assert_exit(quillos)
        store = quillos.read_store()
        self.assertEqual(store["Settings"]["Total"], "1")
        self.assertEqual((store["Quillo 1"]["text"],
                          store["Quillo 1"]["visible"]), ("Keep me", "False"))


if __name__ == "__main__":
    unittest.main()
