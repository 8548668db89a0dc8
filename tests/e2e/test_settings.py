"""The settings dialog on a real desktop: German picked in the dialog relabels
it at once and the tray menu on OK, "save all" stores the language, and the
next start greets in German."""

import signal
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop

# The dialog is laid out in twips, as many across as down to the pixel; its
# controls are found by scaling their centres by the window's real width (its
# height grows with the row below the buttons).
DIALOG_WIDTH_TWIPS = 3360
LANGUAGE_COMBO = (60 + 60 + 1785 / 2, 1500 + 450 + 315 / 2)
OK_BUTTON = (660 + 975 / 2, 4860 + 300 / 2)


class SettingsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def setUp(self):
        self.runtime_dir = self.desktop.new_runtime_dir()

    def start(self, role, config_home=None):
        quillos = Quillos(self.desktop, name=f"{self._testMethodName}-{role}",
                          config_home=config_home,
                          runtime_dir=self.runtime_dir)
        return self.enterContext(quillos).start()

    def click_in(self, window, twips):
        scale = window["width"] / DIALOG_WIDTH_TWIPS
        x, y = round(twips[0] * scale), round(twips[1] * scale)
        self.desktop.click(window["id"], x, y)

    def choose_in_tray_menu(self, quillos, position):
        """Opens the tray menu and takes its item at `position` (1 is the
        first), counted as the arrow keys count: over enabled items only."""
        quillos.open_tray_menu()
        self.desktop.key(*["Down"] * position, "Return")

    def test_german_from_the_dialog_is_saved_and_greets_next_time(self):
        first = self.start("first")
        first.dismiss_splash()
        icon = first.wait_tray_icon()
        # A note, so that "save all" is offered.
        self.desktop.click(icon["id"], icon["width"] // 2, icon["height"] // 2)
        first.wait_window("untitled")

        self.choose_in_tray_menu(first, 2)  # "settings..."
        dialog = first.wait_window("Settings")
        self.click_in(dialog, LANGUAGE_COMBO)
        first.wait_for(first.popups, 10, "the language list")
        self.desktop.key("Down", "Return")  # "Deutsch", below "English"
        dialog = first.wait_window("Einstellungen")
        self.desktop.screenshot("settings-german.png")
        self.click_in(dialog, OK_BUTTON)
        first.wait_window_gone(dialog["id"])

        first.open_tray_menu()
        self.desktop.screenshot("tray-menu-german.png")
        # about, settings, hide all, overview, then "alles speichern".
        self.desktop.key(*["Down"] * 5, "Return")
        saved = first.wait_for(
            lambda: first.read_store().get("Settings", {}).get("language"),
            10, "the saved language")
        self.assertEqual(saved, "1")
        first.send_signal(signal.SIGTERM)
        self.assertEqual(first.wait_exit(), 0, first.log())

        second = self.start("second", config_home=first.config_home)
        splash = second.wait_for(second.find_splash, 15, "the splash")
        self.desktop.screenshot("splash-german.png")
        self.assertEqual(splash["name"], "Willkommen zu... QUILLOS")
        second.dismiss_splash()
        second.wait_tray_icon()
        second.send_signal(signal.SIGTERM)
        self.assertEqual(second.wait_exit(), 0, second.log())


if __name__ == "__main__":
    unittest.main()
