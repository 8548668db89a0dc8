"""Quillos under GNOME Shell (X11), whose AppIndicator extension is the tray
and opens the menu on a click: the first start says so, the menu's "new"
makes a note, and a double click makes one at once, as the message says."""

import signal
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, wait_until
from services import AccessibilityBus
from sessions import GnomeShell, installed

TOLD = 'A click on its icon opens the menu, where "new" makes a new Quillo'


def nodes(node):
    if node is None:
        return []
    return [node] + [below for child in node["children"] for below in nodes(child)]


def middle(extents):
    x, y, width, height = extents
    return str(x + width // 2), str(y + height // 2)


@unittest.skipUnless(installed("gnome-shell") and installed("gnome-shell-extension-appindicator"),
                     "needs gnome-shell and gnome-shell-extension-appindicator")
class GnomeShellTest(unittest.TestCase):
    def setUp(self):
        self.desktop = self.enterContext(VirtualDesktop(icewm=False))
        self.a11y = self.enterContext(AccessibilityBus(self.desktop))
        self.shell = self.enterContext(GnomeShell(self.desktop))

    def shown(self, pid, role, name):
        """The program's object with `role` and `name` that is on the screen."""
        return next((node for node in nodes(self.a11y.tree(pid))
                     if node["role"] == role and node["name"] == name
                     and node["extents"] and node["extents"][0] >= 0), None)

    def test_a_click_opens_the_menu_as_the_first_start_says(self):
        quillos = self.enterContext(Quillos(
            self.desktop, name="gnome-shell", runtime_dir=self.desktop.new_runtime_dir(),
            first_start=True,
            # GNOME's theme loads GTK into the program, which would stand for it on the
            # accessibility bus with an empty application of its own.
            env={"XDG_CURRENT_DESKTOP": "GNOME", "NO_AT_BRIDGE": "1"})).start()
        quillos.dismiss_splash()
        told = lambda: any(TOLD in node["name"] for node in nodes(self.a11y.tree(quillos.pid)))
        quillos.wait_for(told, 15, "the first start's message")
        self.desktop.screenshot("gnome-shell-first-start.png")
        # The shell starts in its overview of the windows, which may hold the keyboard.
        self.assertTrue(self.a11y.press(quillos.pid, "push button", "OK"))
        quillos.wait_for(lambda: not told(), 10, "the message to close")
        self.desktop.key("Escape")

        notes = lambda: [info for info in quillos.windows_named("untitled") if info["viewable"]]
        icon = self.shell.icon_spot()
        self.desktop.xdotool("mousemove", *map(str, icon), "click", "1")
        new = wait_until(lambda: self.shown(self.shell.proc.pid, "label", "new"), 10,
                         "the menu's \"new\"")
        self.desktop.screenshot("gnome-shell-menu.png")
        self.assertEqual(notes(), [], "the click only opened the menu")
        self.desktop.xdotool("mousemove", *middle(new["extents"]), "click", "1")
        quillos.wait_for(lambda: len(notes()) == 1, 10, "a note from the menu's \"new\"")

        self.desktop.xdotool("mousemove", *map(str, icon), "click", "--repeat", "2",
                             "--delay", "80", "1")
        quillos.wait_for(lambda: len(notes()) == 2, 10, "a note from a double click")
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())


if __name__ == "__main__":
    unittest.main()
