"""Quillos in a whole Xfce session, logging out and in again as a user does:
it starts through its autostart entry alone, and its notes outlive the
logout."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import VirtualDesktop, quillos_binary, read_store
from services import SessionBus
from sessions import XfceSession, installed


@unittest.skipUnless(installed("xfce4-session") and installed("xfce4-panel"),
                     "needs xfce4-session and xfce4-panel")
class XfceSessionTest(unittest.TestCase):
    def setUp(self):
        desktop = self.enterContext(VirtualDesktop(icewm=False))
        self.enterContext(SessionBus(desktop))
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


if __name__ == "__main__":
    unittest.main()
