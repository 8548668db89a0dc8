"""A note's caption bar on a real X desktop: dragging, rolling, deleting with
the close button, and keeping a note on top through its icon's menu."""

import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, wait_until, write_store

# The caption bar lies inside a frame of 4 pixels; its images are 16 x 14
# pixels, 2 pixels from the bar's top, the icon 2 from its left, the close
# button 18 and the roll button 36 from its right.
FRAME = 4
IMAGE_MIDDLE_Y = FRAME + 2 + 7


def icon_point(note):
    return FRAME + 2 + 8, IMAGE_MIDDLE_Y


def close_point(note):
    return note["width"] - FRAME - 18 + 8, IMAGE_MIDDLE_Y


def roll_point(note):
    return note["width"] - FRAME - 36 + 8, IMAGE_MIDDLE_Y


def stored_note(text, left=3000, top=3000):
    return {"text": text, "left": left, "top": top, "width": 2055,
            "height": 1425, "visible": "True"}


class CaptionBarTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def setUp(self):
        self.runtime_dir = self.desktop.new_runtime_dir()

    def start(self, notes, config_home=None, role="run"):
        """Runs the program over a store with `notes` (a list of note
        sections) and waits until it is up; an existing store in
        `config_home` is used as it is."""
        quillos = self.enterContext(Quillos(
            self.desktop, name=f"{self._testMethodName}-{role}",
            config_home=config_home, runtime_dir=self.runtime_dir))
        if notes is not None:
            sections = {"Settings": {"Total": len(notes)}}
            sections.update({f"Quillo {i}": note
                             for i, note in enumerate(notes, 1)})
            write_store(quillos.store_path, sections)
        quillos.start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def exit(self, quillos):
        quillos.open_tray_menu()
        self.desktop.key("x")  # "E&xit"
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())

    def wait_geometry(self, quillos, note, what, check):
        def changed():
            info = self.desktop.window_info(note["id"])
            return info if info and check(info) else None
        return quillos.wait_for(changed, 10, what)

    def test_drag_moves_the_note_by_the_pointer(self):
        quillos = self.start([stored_note("Drag me")])
        note = quillos.wait_window("Drag me")
        x, y = note["x"], note["y"]

        # One fast jump: the pointer leaves the bar at once and the note
        # still follows it.
        self.desktop.drag(note["id"], 60, 10, 460, 310)
        moved = self.wait_geometry(
            quillos, note, "the note to follow the pointer",
            lambda info: (info["x"], info["y"]) == (x + 400, y + 300))
        self.assertEqual((moved["width"], moved["height"]),
                         (note["width"], note["height"]))

        # The right button does not drag.
        self.desktop.drag(note["id"], 60, 10, 200, 200, button=3)
        self.desktop.screenshot("caption-drag.png")
        info = self.desktop.window_info(note["id"])
        self.assertEqual((info["x"], info["y"]), (moved["x"], moved["y"]))
        self.assertTrue(quillos.running())

    def test_roll_up_and_down(self):
        quillos = self.start([stored_note("Roll me")])
        note = quillos.wait_window("Roll me")
        height = note["height"]
        # The caption bar (270 twips) and the frame: 26 pixels at 96 dpi.
        rolled = round(270 * height / 1425) + 2 * FRAME

        self.desktop.click(note["id"], *roll_point(note))
        self.wait_geometry(quillos, note, "the note to roll up",
                           lambda info: info["height"] == rolled)
        self.desktop.screenshot("caption-rolled-up.png")
        self.desktop.click(note["id"], *roll_point(note))
        self.wait_geometry(quillos, note, "the note to roll down",
                           lambda info: info["height"] == height)

    def test_close_button_deletes_after_the_question(self):
        quillos = self.start([stored_note("Keep me", top=1500),
                              stored_note("Delete me")])
        note = quillos.wait_window("Delete me")
        self.desktop.click(note["id"], *close_point(note))
        box = quillos.wait_window("Attention")
        self.desktop.screenshot("caption-delete-question.png")
        self.desktop.activate(box["id"])
        self.desktop.key("alt+y")
        quillos.wait_window_gone(note["id"])
        quillos.wait_window_gone(box["id"])
        self.assertIsNotNone(quillos.find_window("Keep me"))

        self.exit(quillos)
        store = quillos.read_store()
        self.assertEqual(store["Settings"]["Total"], "1")
        self.assertEqual(store["Quillo 1"]["text"], "Keep me")
        self.assertNotIn("Quillo 2", store)

    def test_notes_kept_on_top_stay_quiet_and_off_the_task_bar(self):
        above = [dict(stored_note(f"Above {i}", left=1500 * i), ontop="True")
                 for i in (1, 2)]
        quillos = self.start(above + [stored_note("Plain", left=6000)])
        quillos.wait_window("Plain")

        def assert_quiet(when):
            for text in ("Above 1", "Above 2"):
                state = self.desktop.net_wm_state(quillos.wait_window(text)["id"])
                self.assertIn("_NET_WM_STATE_ABOVE", state, f"{text} {when}")
                self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state, f"{text} {when}")
                # A window manager shows a window that asks for attention in
                # its task bar, skipped or not.
                self.assertNotIn("_NET_WM_STATE_DEMANDS_ATTENTION", state,
                                 f"{text} {when}")

        assert_quiet("after loading")
        quillos.open_tray_menu()
        self.desktop.key("Down", "Down", "Return")  # "settings..."
        dialog = quillos.wait_window("Settings")
        self.desktop.key("Escape")
        quillos.wait_window_gone(dialog["id"])
        assert_quiet("after the settings dialog")

    def test_on_top_stays_above_other_windows_and_survives_a_restart(self):
        quillos = self.start([stored_note("Stay on top")])
        note = quillos.wait_window("Stay on top")
        self.desktop.click(note["id"], *icon_point(note))
        quillos.wait_for(quillos.popups, 10, "the note's menu")
        self.desktop.key("Down", "Down", "Return")  # "set on top"
        quillos.wait_for(
            lambda: "_NET_WM_STATE_ABOVE" in self.desktop.net_wm_state(note["id"]),
            10, "the note to be kept above")
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.desktop.net_wm_state(note["id"]))

        other = self.other_window_over(note)
        self.assert_above(note["id"], other)

        self.exit(quillos)
        self.assertEqual(quillos.read_store()["Quillo 1"]["ontop"], "True")
        again = self.start(None, config_home=quillos.config_home,
                           role="restarted")
        note = again.wait_window("Stay on top")
        # Kept above, and still off the task bar like every note.
        state = self.desktop.net_wm_state(note["id"])
        self.assertIn("_NET_WM_STATE_ABOVE", state)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        self.desktop.activate(other)
        self.assert_above(note["id"], other)
        self.desktop.screenshot("caption-on-top.png")

    def other_window_over(self, note):
        """Another program's window, placed over the note and activated."""
        proc = subprocess.Popen(
            ["xmessage", "-geometry", f"+{note['x']}+{note['y']}",
             "another program"], env=self.desktop.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(proc.wait, 5)
        self.addCleanup(proc.terminate)
        # xmessage sets no _NET_WM_PID; its class names it.
        other = wait_until(
            lambda: self.desktop.x("xdotool", "search", "--onlyvisible",
                                   "--class", "Xmessage", check=False).split(),
            10, "the other program's window")[0]
        self.desktop.activate(int(other))
        return int(other)

    def assert_above(self, wid, other):
        order = self.desktop.top_level_windows()  # top-most first
        self.assertLess(order.index(self.desktop.top_level_of(wid)),
                        order.index(self.desktop.top_level_of(other)),
                        "the note is not above the other window")


if __name__ == "__main__":
    unittest.main()
