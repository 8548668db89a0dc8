"""A run that ends without saving: the program killed outright after typing.
The next start takes the notes from the recovery copy kept beside the store,
and says so with a message from the tray icon."""

import signal
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, read_store, wait_until, write_store
from services import AccessibilityBus

RECOVERED = "Quillos did not end properly last time."
# The copy follows a change after this many seconds.
DELAY = 2


def names(node):
    """Every accessible name below `node`, itself included."""
    if node is None:
        return []
    return [node["name"]] + [n for child in node["children"]
                             for n in names(child)]


class RecoveryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def copy(self, role, config_home=None):
        return self.enterContext(Quillos(
            self.desktop, name=f"{self._testMethodName}-{role}",
            config_home=config_home, runtime_dir=self.runtime_dir))

    def setUp(self):
        self.runtime_dir = self.desktop.new_runtime_dir()

    def test_typing_killed_before_a_save_comes_back_with_a_message(self):
        crashed = self.copy("crashed")
        write_store(crashed.store_path, {
            "Settings": {"Total": 1},
            "Quillo 1": {"text": "Saved", "visible": "True",
                         "left": 3000, "top": 3000},
        })
        crashed.start().dismiss_splash()
        note = crashed.wait_window("Saved")
        copy = crashed.store_path.with_name(crashed.STORE_NAME + ".recovery")
        # Loading the notes changes nothing: a run killed now needs no copy.
        time.sleep(DELAY + 1)
        self.assertFalse(copy.exists(), "a copy without a change")

        self.desktop.click(note["id"], note["width"] // 2,
                           note["height"] * 2 // 3)
        self.desktop.key("ctrl+End")
        self.desktop.type_text(" and typed")
        crashed.wait_window("Saved and typed")

        crashed.wait_for(
            lambda: copy.exists()
            and read_store(copy).get("Quillo 1", {}).get("text")
            == "Saved and typed", 10, "the recovery copy")
        crashed.send_signal(signal.SIGKILL)
        crashed.wait_exit()
        self.assertEqual(crashed.read_store()["Quillo 1"]["text"], "Saved",
                         "the store is written only by saving")

        restarted = self.copy("restarted", config_home=crashed.config_home)
        restarted.start().dismiss_splash()
        restarted.wait_window("Saved and typed")
        restarted.wait_for(
            lambda: any(RECOVERED in name
                        for name in names(self.a11y.tree(restarted.pid))),
            10, "the tray message")
        self.desktop.screenshot("recovered.png")

        self.assertEqual(restarted.choose_exit(), 0, restarted.log())
        self.assertEqual(restarted.read_store()["Quillo 1"]["text"],
                         "Saved and typed")
        self.assertFalse(copy.exists(), "the copy outlived the save")


if __name__ == "__main__":
    unittest.main()
