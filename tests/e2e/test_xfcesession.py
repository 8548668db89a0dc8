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
from services import AccessibilityBus, find_accessible
from sessions import XfceSession, close_menu, installed, opened_menu


def labels(node):
    """The texts of every label below `node`."""
    if node is None:
        return []
    own = [node["name"]] if node["role"] == "label" else []
    return own + [name for child in node["children"] for name in labels(child)]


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

    def test_first_tray_menu_opens_whole(self):
        """The panel shows the menu itself, from what Quillos tells it over
        D-Bus: the first menu of a start is as the next one, not cut short."""
        write_store(self.session.store_path, {
            "Settings": {"Total": 3},
            **{f"Quillo {slot}": {"text": text, "visible": "True", "left": 3000 * slot, "top": 3000}
               for slot, text in enumerate(("Milk", "Dentist at ten", "Call Tom"), 1)}})
        self.session.start_at_login()
        self.session.login()
        self.session.wait_quillos_up()
        desktop = self.session.desktop
        icon = self.session.tray_icon_spot()
        menus = []
        for opening in ("first", "second"):
            menus.append(opened_menu(desktop, icon))
            desktop.screenshot(f"xfce-{opening}-tray-menu.png")
            close_menu(desktop, menus[-1])
        place = lambda info: (info["x"], info["y"], info["width"], info["height"])
        self.assertEqual(place(menus[0]), place(menus[1]), "the first menu as the second")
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

    def click_accessible(self, pid, role, name):
        """Clicks the middle of the program's object with `role` and `name`."""
        found = wait_until(lambda: find_accessible(self.accessibility.tree(pid), role, name),
                           15, f"the {role} {name!r}")
        x, y, width, height = found["extents"]
        self.session.desktop.xdotool("mousemove", str(x + width // 2), str(y + height // 2),
                                     "click", "1")

    def test_german_desktop_gets_german_with_german_dates(self):
        self.session.env["LANG"] = "de_DE.UTF-8"
        self.session.env.pop("LANGUAGE", None)
        self.session.env.pop("LC_ALL", None)
        self.session.start_at_login()
        self.session.login()
        self.session.wait_quillos_up()
        pid = self.session.quillos_pids()[0]
        greeting = wait_until(
            lambda: [text for text in labels(self.accessibility.tree(pid))
                     if text.startswith("Quillos wohnt hier")], 30, "the first start's message")
        self.assertTrue(greeting)
        self.click_accessible(pid, "push button", "OK")
        self.assertEqual(read_store(self.session.store_path)["Settings"]["language"], "1")

        self.session.run(str(quillos_binary()), "--new", "Zahnarzt")
        note = self.session.quillos_window("Zahnarzt")
        self.session.desktop.click(note["id"], 10, 10)  # the caption bar's icon
        self.session.desktop.key("Down", "Return")  # "Alarm..."
        self.session.quillos_window("Alarm")
        self.click_accessible(pid, "text", "Datum")
        today = datetime.date.today().strftime("%d.%m.%Y")
        # The calendar's caption is the date box's text.
        self.session.quillos_window("momentan: " + today)
        self.session.logout()

    def test_notes_are_on_every_workspace_unless_told(self):
        # Not the first start, which asks to be read first.
        self.session.store_path.write_bytes(b"")
        self.session.start_at_login()
        self.session.login()
        self.session.wait_quillos_up()
        desktop = self.session.desktop
        for text in ("Everywhere", "Only here"):
            self.session.run(str(quillos_binary()), "--new", text)
        everywhere = self.session.quillos_window("Everywhere")
        here = self.session.quillos_window("Only here")
        desktop.click(here["id"], 10, 10)  # the caption bar's icon
        desktop.key(*["Down"] * 6, "Return")  # "on all workspaces"

        desktop.xdotool("set_desktop", "1")
        wait_until(lambda: not desktop.window_info(here["id"])["viewable"], 10,
                   "the note of one workspace to stay there")
        self.assertTrue(desktop.window_info(everywhere["id"])["viewable"])
        desktop.xdotool("set_desktop", "0")
        self.session.quillos_window("Only here")
        self.session.logout()
        notes = read_store(self.session.store_path)
        self.assertEqual(sorted((notes[f"Quillo {i}"]["text"], notes[f"Quillo {i}"]["allworkspaces"])
                                for i in (1, 2)),
                         [("Everywhere", "True"), ("Only here", "False")])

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
