"""Quillos on the dark theme of a GNOME or Xfce desktop (GTK's, which the
toolkit follows through its GTK theme): what the settings dialog shows reads
on it, its check boxes' edges and their texts, measured on the screen; the
note, the menus and the overview are in the screenshots."""

import sys
import unittest
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, window_picture, write_store
from services import AccessibilityBus
from sessions import installed

# GTK, loaded for its theme alone, stays off the accessibility bus, where it would stand
# for the program with an empty application of its own.
DARK_GTK = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark", "NO_AT_BRIDGE": "1"}
# The check box's own square, at the left of its area.
INDICATOR_WIDTH = 20


def luminance(rgb):
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def controls(node, role):
    if node is None:
        return []
    own = [node] if node["role"] == role else []
    return own + [found for child in node["children"] for found in controls(child, role)]


@unittest.skipUnless(installed("qt6-gtk-platformtheme"), "needs qt6-gtk-platformtheme")
class DarkThemeTest(unittest.TestCase):
    def setUp(self):
        self.desktop = self.enterContext(VirtualDesktop())
        self.a11y = self.enterContext(AccessibilityBus(self.desktop))

    def most_contrast(self, picture, box, back):
        """The highest contrast against `back` of a pixel within `box` (x, y,
        width, height, in the picture's own pixels)."""
        width, height, data = picture
        x0, y0, w, h = box
        return max(contrast(back, tuple(data[3 * (y * width + x):3 * (y * width + x) + 3]))
                   for y in range(max(0, y0), min(height, y0 + h))
                   for x in range(max(0, x0), min(width, x0 + w)))

    def test_settings_read_on_a_dark_theme(self):
        quillos = self.enterContext(Quillos(self.desktop, name="dark-theme",
                                            runtime_dir=self.desktop.new_runtime_dir(),
                                            env=DARK_GTK))
        write_store(quillos.store_path, {
            "Settings": {"Total": 1},
            "Quillo 1": {"text": "Buy milk", "visible": "True", "left": 1500, "top": 1500}})
        quillos.start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        quillos.wait_window("Buy milk")
        quillos.open_tray_menu()
        self.desktop.screenshot("dark-theme-tray-menu.png")
        quillos.choose_tray_item(2)  # "settings..."
        dialog = quillos.wait_window("Settings")
        boxes = quillos.wait_for(lambda: controls(self.a11y.tree(quillos.pid), "check box"), 15,
                                 "the settings' check boxes")
        self.desktop.screenshot("dark-theme-settings.png")

        picture = window_picture(self.desktop, dialog["id"])
        width, height, data = picture
        pixels = Counter(tuple(data[i:i + 3]) for i in range(0, len(data), 3))
        back = pixels.most_common(1)[0][0]
        self.assertLess(luminance(back), 0.1, f"the dialog on the dark theme: {back}")
        for box in boxes:
            with self.subTest(box=box["name"]):
                x, y, w, h = box["extents"]
                x, y = x - dialog["x"], y - dialog["y"]
                self.assertGreaterEqual(self.most_contrast(picture, (x, y, INDICATOR_WIDTH, h), back), 3.0)
                self.assertGreaterEqual(
                    self.most_contrast(picture, (x + INDICATOR_WIDTH, y, w - INDICATOR_WIDTH, h), back), 4.5)


if __name__ == "__main__":
    unittest.main()
