"""Quillos's tray menu on LXQt's panel, which shows the menu itself from what
the program tells it over D-Bus: the first menu of a start opens whole, where
the rest open, as big as every later one and all of it on the screen, not
growing off the bottom once open."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, Started, VirtualDesktop, _stop_process, wait_until, write_store
from services import AccessibilityBus
from sessions import close_menu, installed, opened_menu
from windowmanagers import WindowManager

SCREEN = (1280, 800)
# The panel along the bottom with its tray alone, as LXQt sets it up by default, its
# menus opening upwards: one that grows once open runs off the screen's bottom.
PANEL_CONF = """\
[General]
__userfile__=true
panels=panel1

[panel1]
plugins=statusnotifier
position=Bottom
desktop=0

[statusnotifier]
alignment=Left
type=statusnotifier
"""
NOTES = ("Milk", "Dentist at ten", "Call Tom")


class LxqtPanel(Started):
    """lxqt-panel on `desktop` with a settings folder of its own, stopped by
    pid on exit; ready once its window is up."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.proc = None

    def _start(self):
        config = Path(tempfile.mkdtemp(prefix="lxqt-", dir=self.desktop.tmp))
        (config / "lxqt").mkdir()
        (config / "lxqt" / "panel.conf").write_text(PANEL_CONF)
        self.log_path = config / "panel.log"
        with open(self.log_path, "wb") as log:
            self.proc = subprocess.Popen(
                ["lxqt-panel"], env=dict(self.desktop.env, XDG_CONFIG_HOME=str(config)),
                cwd=self.desktop.home, stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(self.windows, 30, "the panel's window")

    def windows(self):
        """The panel's viewable windows."""
        if self.proc.poll() is not None:
            raise AssertionError("lxqt-panel ended:\n" + self.log_path.read_text(errors="replace"))
        ids = self.desktop.x("xdotool", "search", "--pid", str(self.proc.pid), check=False).split()
        infos = (self.desktop.window_info(int(wid)) for wid in ids)
        return [info for info in infos if info and info["viewable"]]

    def close(self):
        _stop_process(self.proc)


@unittest.skipUnless(installed("lxqt-panel") and installed("openbox"),
                     "needs lxqt-panel and openbox")
class LxqtPanelTest(unittest.TestCase):
    def setUp(self):
        self.desktop = self.enterContext(VirtualDesktop(*SCREEN, icewm=False))
        # The panel finds the icon's button for a screen reader as for the test.
        self.a11y = self.enterContext(AccessibilityBus(self.desktop))
        self.enterContext(WindowManager(self.desktop, "openbox"))
        self.panel = self.enterContext(LxqtPanel(self.desktop))

    def icon(self):
        """The panel's button for the program's icon, known by its tool tip."""
        def buttons(node):
            if node is None:
                return []
            own = [node] if node["role"] == "push button" else []
            return own + [b for child in node["children"] for b in buttons(child)]
        return next((button for button in buttons(self.a11y.tree(self.panel.proc.pid))
                     if button["description"].endswith(" Quillos ")), None)

    def test_first_menu_opens_whole(self):
        quillos = self.enterContext(Quillos(self.desktop, name="lxqt-panel",
                                            runtime_dir=self.desktop.new_runtime_dir()))
        write_store(quillos.store_path, {
            "Settings": {"Total": len(NOTES)},
            **{f"Quillo {slot}": {"text": text, "visible": "True", "left": 3000 * slot, "top": 3000}
               for slot, text in enumerate(NOTES, 1)}})
        quillos.start()
        quillos.dismiss_splash()
        icon = wait_until(self.icon, 15, "the icon on the panel")

        x, y, width, height = icon["extents"]
        spot = (x + width // 2, y + height // 2)
        try:
            first = opened_menu(self.desktop, spot)
        except TimeoutError:
            self.desktop.screenshot("lxqt-panel-no-menu.png")
            self.fail("no menu shows (or it closed at once) on a right click on the icon")
        self.desktop.screenshot("lxqt-panel-first-menu.png")
        close_menu(self.desktop, first)
        again = opened_menu(self.desktop, spot)
        self.desktop.screenshot("lxqt-panel-second-menu.png")
        close_menu(self.desktop, again)

        place = lambda info: (info["x"], info["y"], info["width"], info["height"])
        self.assertEqual(place(first), place(again), "the first menu as big as the next, where it is")
        x, y, width, height = place(first)
        self.assertTrue(x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1],
                        f"the first menu on the screen: {place(first)}")


if __name__ == "__main__":
    unittest.main()
