"""The tray menu on a tray that speaks StatusNotifierItem over D-Bus, as the
trays of today's desktops do: the tray shows the program's menu itself, so the
program hands it the menu, with the same items, order and check marks as the
menu it pops up itself on an XEmbed tray. A tray of either kind that comes
after the program (at login the panel often starts late) gets the icon, and
the program sleeps while it waits for one."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, write_store
from services import SessionBus, StatusNotifierHost

SEPARATOR = "-"


def shown_entries(layout):
    """The entries a tray shows, in order: a separator as "-", any other as
    (label, enabled, check) with check None for an entry without a check
    mark, else True or False."""
    entries = []
    for child in layout["children"]:
        props = child["props"]
        if not props.get("visible", True):
            continue
        if props.get("type") == "separator":
            entries.append(SEPARATOR)
            continue
        check = None
        if props.get("toggle-type") == "checkmark":
            check = props.get("toggle-state") == 1
        entries.append((props.get("label"), props.get("enabled", True), check))
    return entries


def entry_id(layout, label):
    return next(child["id"] for child in layout["children"]
                if child["props"].get("label") == label)


class StatusNotifierTrayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.enterClassContext(SessionBus(cls.desktop))
        cls.host = cls.enterClassContext(StatusNotifierHost(cls.desktop))

    def test_the_tray_shows_the_programs_menu(self):
        quillos = self.enterContext(Quillos(self.desktop, name="sni")).start()
        quillos.dismiss_splash()
        item = self.host.wait_item()
        # On this tray, and not on the X desktop's own.
        self.assertIsNone(quillos.find_tray_icon())

        menu = self.host.menu(item)
        self.assertNotEqual(menu["Menu"], "/NO_DBUSMENU")
        self.assertEqual(menu["ToolTip"][0], "0 Quillos ")
        self.assertEqual(shown_entries(menu["layout"]), [
            ("about Quillos...", True, None),
            ("settings...", True, None),
            SEPARATOR,
            ("hide all", False, None),
            ("overview", True, False),
            SEPARATOR,
            ("save all", False, None),
            ("new", True, None),
            SEPARATOR,
            ("no Quillos", True, None),
            SEPARATOR,
            ("import notes...", True, None),
            ("export notes...", False, None),
            SEPARATOR,
            ("restore from a backup...", True, None),
            ("E_xit", True, None),
        ])

        # A right click on the icon is the tray's to answer with the menu; the
        # program pops up none of its own. A left click makes a note, as on any
        # tray; both arrive in this order, so a menu of the program would be up
        # by the time the note is.
        self.host.press(item, "ContextMenu")
        self.host.press(item, "Activate")
        note = quillos.wait_window("untitled")
        self.assertEqual(quillos.popups(), [])
        entries = shown_entries(self.host.menu(item)["layout"])
        self.assertIn(("save all", True, None), entries)
        self.assertIn(("hide all", True, None), entries)
        self.assertIn(("untitled", True, True), entries)
        self.assertNotIn(("no Quillos", True, None), entries)

        # The menu's commands are the program's.
        self.host.click(item, entry_id(menu["layout"], "new"))
        quillos.wait_for(lambda: len(quillos.windows_named("untitled")) == 2,
                         10, "a second note")

        # The note's own menu still pops up on the desktop, from its icon.
        self.desktop.click(note["id"], 14, 13)
        quillos.wait_for(quillos.popups, 10, "the note's menu")
        self.desktop.key("Escape")
        quillos.close_popups()

        layout = self.host.menu(item)["layout"]
        self.host.click(item, entry_id(layout, "E_xit"))
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        self.assertEqual(quillos.read_store()["Settings"]["Total"], "2")


    def test_the_note_list_is_there_before_the_menu_opens(self):
        """A tray reads the menu when the icon comes, and shows what it read
        when the user opens it: the stored notes are listed from the start."""
        quillos = self.enterContext(Quillos(self.desktop, name="sni-list"))
        write_store(quillos.store_path, {
            "Settings": {"Total": 2},
            "Quillo 1": {"text": "Shown", "visible": "True"},
            "Quillo 2": {"text": "Hidden", "visible": "False"},
        })
        quillos.start().dismiss_splash()
        item = self.host.wait_item()
        quillos.wait_window("Shown")
        read_before = shown_entries(self.host.menu(item, about_to_show=False)["layout"])
        self.assertEqual(read_before[-9:], [
            SEPARATOR, ("Shown", True, True), ("Hidden", True, False),
            SEPARATOR, ("import notes...", True, None), ("export notes...", True, None),
            SEPARATOR, ("restore from a backup...", True, None), ("E_xit", True, None)])
        # Opening it changes nothing the tray would have to read again.
        self.assertEqual(shown_entries(self.host.menu(item)["layout"]), read_before)


class LateTrayTest(unittest.TestCase):
    """Each test has a desktop of its own that starts without any tray."""

    def setUp(self):
        self.desktop = self.enterContext(VirtualDesktop(tray=False))
        self.enterContext(SessionBus(self.desktop))
        self.quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName)).start()
        self.quillos.dismiss_splash()
        # No tray: the overview stands in, and a message says so.
        message = self.quillos.wait_window("Attention", 20)
        self.desktop.activate(message["id"])
        self.desktop.key("Return")
        self.quillos.wait_window_gone(message["id"])

    def test_a_dbus_tray_that_comes_later_gets_the_icon(self):
        # Waiting for a tray is waiting to be told of one, not looking again
        # and again: a desktop that never has a tray would pay for it all day.
        self.assertLess(self.quillos.wake_ups(3), 5)
        host = self.enterContext(StatusNotifierHost(self.desktop))
        item = host.wait_item(10)
        self.assertIsNone(self.quillos.find_tray_icon())
        layout = host.menu(item)["layout"]
        self.assertIn(("new", True, None), shown_entries(layout))
        host.click(item, entry_id(layout, "E_xit"))
        self.assertEqual(self.quillos.wait_exit(), 0, self.quillos.log())

    def test_an_xembed_tray_that_comes_later_gets_the_icon(self):
        self.desktop.start_tray()
        self.quillos.wait_tray_icon(10)
        self.assertEqual(self.quillos.choose_exit(), 0, self.quillos.log())


if __name__ == "__main__":
    unittest.main()
