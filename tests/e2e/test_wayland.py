"""Quillos on Wayland: where only a Wayland compositor is there, it places the
notes and tells no program where they stand, so the stored places must stay as
they were; where an X server is reachable as well (XWayland), Quillos runs on
the X server and keeps its places itself."""

import signal
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import AccessibilityBus, find_accessible
from wayland import HeadlessWayland

# Places and sizes in whole pixels (15 twips at 96 dots per inch), so that
# nothing is rounded on the way in or out.
STORE = {
    "Settings": {"Total": "2", "showoverview": "False", "ovrl": "4500",
                 "ovrt": "3000", "ovrw": "2775", "ovrh": "1950",
                 "ovrtype": "0"},
    "Quillo 1": {"text": "Left note", "left": "1500", "top": "1200",
                 "width": "2055", "height": "1425", "visible": "True"},
    "Quillo 2": {"text": "Right note", "left": "9000", "top": "6000",
                 "width": "3000", "height": "2400", "visible": "True"},
}
PLACES = ("left", "top", "width", "height")


def names(node):
    if node is None:
        return set()
    return {node["name"]} | set().union(*(names(c) for c in node["children"]))


class WaylandTest(unittest.TestCase):
    def test_stored_places_stay_where_the_compositor_places_the_notes(self):
        wayland = self.enterContext(HeadlessWayland())
        a11y = self.enterContext(AccessibilityBus(wayland))
        quillos = self.enterContext(Quillos(
            wayland, name="wayland-only", env={"QT_QPA_PLATFORM": None}))
        write_store(quillos.store_path, STORE)
        quillos.start()

        # No tray on this desktop: after telling so, the overview stands in.
        def up():
            tree = a11y.tree(quillos.pid)
            shown = names(tree)
            return ({"Left note", "Right note", " Quillos overview"} <= shown
                    and find_accessible(tree, "alert", "Attention"))
        quillos.wait_for(up, 30, "the notes, the overview and the message")

        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        store = quillos.read_store()
        for section in ("Quillo 1", "Quillo 2"):
            self.assertEqual({k: store[section][k] for k in PLACES},
                             {k: STORE[section][k] for k in PLACES}, section)
        self.assertEqual({k: store["Settings"][k] for k in ("ovrl", "ovrt")},
                         {"ovrl": "4500", "ovrt": "3000"})

    def test_runs_on_the_x_server_where_one_is_reachable(self):
        wayland = self.enterContext(HeadlessWayland())
        x11 = self.enterContext(VirtualDesktop())
        quillos = self.enterContext(Quillos(
            x11, name="xwayland",
            env={"QT_QPA_PLATFORM": None, "XDG_SESSION_TYPE": "wayland",
                 "WAYLAND_DISPLAY": wayland.env["WAYLAND_DISPLAY"]},
            runtime_dir=wayland.runtime_dir))
        write_store(quillos.store_path, STORE)
        quillos.start()
        quillos.dismiss_splash()
        quillos.wait_tray_icon()
        note = quillos.wait_window("Left note")
        self.assertEqual((note["x"], note["y"]), (100, 80))
        self.assertEqual(quillos.choose_exit(), 0)
        self.assertEqual(quillos.read_store()["Quillo 1"]["left"], "1500")


if __name__ == "__main__":
    unittest.main()
