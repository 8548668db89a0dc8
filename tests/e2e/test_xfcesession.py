"""Quillos in a whole Xfce session, logging out and in again as a user does:
it starts through its autostart entry alone, and its notes outlive the
logout; an alarm's notice on the session's own notification server offers
one way to the note."""

import datetime
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import VirtualDesktop, artifacts_dir, quillos_binary, read_store, wait_until, write_store
from services import AccessibilityBus
from sessions import XfceSession, installed


def buttons(node):
    """The names of every push button below `node`, in the tree's order."""
    if node is None:
        return []
    own = [node["name"]] if node["role"] == "push button" else []
    return own + [name for child in node["children"] for name in buttons(child)]


@unittest.skipUnless(installed("xfce4-session") and installed("xfce4-panel"),
                     "needs xfce4-session and xfce4-panel")
class XfceSessionTest(unittest.TestCase):
    def setUp(self):
        desktop = self.enterContext(VirtualDesktop(icewm=False))
        # A session bus that screen readers can read the notices on, too.
        self.accessibility = self.enterContext(AccessibilityBus(desktop))
        self.session = self.enterContext(XfceSession(desktop))

    def test_login_after_logout_runs_one_copy(self):
        self.session.start_at_login()
        self.session.login()
        self.session.wait_quillos_up()
        self.session.run(str(quillos_binary()), "--new", "kept over the logout")
        self.session.logout()
        self.assertEqual(self.session.quillos_pids(), [])
        self.assertNotIn(str(quillos_binary()), self.session.saved_session())
        store = read_store(self.session.store_path)
        self.assertEqual(store["Quillo 1"]["text"], "kept over the logout")

        self.session.login()
        self.session.wait_quillos_up()
        self.assertEqual(len(self.session.quillos_pids()), 1,
                         self.session.log())
        self.session.logout()

    @unittest.skipUnless(installed("xfce4-notifyd"), "needs xfce4-notifyd")
    def test_alarm_notice_has_one_show_note_button(self):
        today = datetime.date.today().isoformat()
        write_store(self.session.store_path, {
            "Settings": {"Total": 1, "wave": "none"},
            "Quillo 1": {"text": "Dentist at ten", "date": today, "time": "00:00:00",
                         "hasrung": "False", "visible": "True"},
        })
        self.session.start_at_login()
        self.session.login()
        self.session.wait_quillos_up()
        server = self.session.notification_server_pid()
        shown = wait_until(lambda: buttons(self.accessibility.tree(server)), 30,
                           "the notice's buttons")
        self.assertEqual(shown, ["Show note"])
        self.session.logout()

    def test_notes_follow_the_window_scaling(self):
        write_store(self.session.store_path, {
            "Settings": {"Total": 1},
            "Quillo 1": {"text": "Twice the size", "left": 1500, "top": 3000,
                         "width": 2400, "height": 1800, "visible": "True"},
        })
        self.session.login()
        self.session.scale(2)
        self.session.start_quillos()
        self.session.wait_quillos_up()
        found = lambda: self.session.run("xdotool", "search", "--onlyvisible", "--name",
                                         "Twice the size").split()
        note = wait_until(found, 30, "the note")[0]
        self.session.run("import", "-window", "root", str(artifacts_dir() / "xfce-scaled-2x.png"))
        # 2400 by 1800 twips are 160 by 120 pixels at 1x.
        size = re.findall(r"(?:Width|Height): (\d+)", self.session.run("xwininfo", "-id", note))
        self.assertEqual(size, ["320", "240"])


if __name__ == "__main__":
    unittest.main()
