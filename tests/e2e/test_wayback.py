"""The way back from a deletion: a note deleted without a question comes back
from "recently deleted" where it was, with its colour and alarm, and a machine
that saw the deletion takes it back too; a backup of yesterday gives back the
notes deleted since, and nothing else is lost or doubled."""

import datetime
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, read_store, wait_until, write_store
from services import AccessibilityBus, find_accessible

FRAME = 4
IMAGE_MIDDLE_Y = 10


def close_point(note):
    return note["width"] - FRAME - 18 + 8, IMAGE_MIDDLE_Y


TOMORROW = (datetime.date.today() + datetime.timedelta(1)).isoformat()
YESTERDAY = (datetime.date.today() - datetime.timedelta(1)).isoformat()


def note(text, left, top, **more):
    return {"text": text, "left": left, "top": top, "width": 2055, "height": 1425,
            "visible": "True", "hasrung": "True", **more}


def texts(store):
    return [store[f"Quillo {i}"]["text"] for i in range(1, int(store["Settings"]["Total"]) + 1)]


def by_text(store, text):
    return next(store[f"Quillo {i}"] for i in range(1, int(store["Settings"]["Total"]) + 1)
                if store[f"Quillo {i}"]["text"] == text)


class WaybackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.a11y = cls.enterClassContext(AccessibilityBus(cls.desktop))

    def machine(self, name):
        """A machine of its own: a settings folder and a state folder that outlive
        its runs."""
        config = Path(tempfile.mkdtemp(prefix=f"quillos-{name}-"))
        self.addCleanup(shutil.rmtree, config, True)
        self.addCleanup(shutil.rmtree, config.with_name(config.name + "-state"), True)
        return config

    def run_on(self, config, name):
        quillos = self.enterContext(Quillos(self.desktop, name=name, config_home=config,
                                            runtime_dir=self.desktop.new_runtime_dir()))
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def press(self, quillos, role, name):
        quillos.wait_for(lambda: find_accessible(self.a11y.tree(quillos.pid), role, name), 15,
                         f"the {role} {name!r}")
        self.assertTrue(self.a11y.press(quillos.pid, role, name), f"{role} {name!r}")

    def delete(self, quillos, text):
        window = quillos.wait_window(text)
        self.desktop.click(window["id"], *close_point(window))
        quillos.wait_window_gone(window["id"])

    def save_all(self, quillos):
        """Every note has its identity in the store once "save all" is done."""
        quillos.choose_tray_item(5)
        wait_until(lambda: quillos.read_store().get("Quillo 1", {}).get("id"), 10,
                   "the notes' identities in the store")

    def exit(self, quillos):
        self.assertEqual(quillos.choose_exit(), 0, quillos.log())
        return quillos.read_store()

    def test_deleted_note_comes_back_here_and_on_a_machine_that_saw_it_go(self):
        here, there = self.machine("here"), self.machine("there")
        write_store(here / Quillos.STORE_NAME, {
            "Settings": {"Total": 2, "confirmdelete": "False"},
            "Quillo 1": note("Alpha", 1500, 1500, backcolor=5, date=TOMORROW,
                             time="09:30:00", hasrung="False"),
            "Quillo 2": note("Beta", 6000, 1500),
        })
        quillos = self.run_on(here, "here-1")
        quillos.wait_window("Beta")
        self.save_all(quillos)
        before = by_text(quillos.read_store(), "Alpha")
        self.delete(quillos, "Alpha")
        self.assertIsNone(quillos.find_window("Attention"))
        store = self.exit(quillos)
        self.assertEqual(texts(store), ["Beta"])
        self.assertIn(before["id"], store["Deleted Quillos"])

        # The other machine gets the store with the deletion in it, and runs.
        shutil.copy(here / Quillos.STORE_NAME, there / Quillos.STORE_NAME)
        other = self.run_on(there, "there-1")
        other.wait_window("Beta")
        self.assertIsNone(other.find_window("Alpha"))
        self.exit(other)

        quillos = self.run_on(here, "here-2")
        quillos.choose_tray_item(4)  # "overview"
        quillos.wait_window(" Quillos overview")
        self.press(quillos, "push button", "recently deleted")
        quillos.wait_window("recently deleted")
        tree = self.a11y.tree(quillos.pid)
        listed = find_accessible(find_accessible(tree, "dialog", "recently deleted"), "list item")
        self.assertTrue(listed and listed["name"].startswith("Alpha (deleted "), listed)
        self.press(quillos, "push button", "restore")
        quillos.wait_window("Alpha")
        # The list stays up for more; it is modal, as the tray's menu waits for it.
        dialog = quillos.wait_window("recently deleted")
        self.desktop.activate(dialog["id"])
        self.desktop.key("Escape")
        quillos.wait_window_gone(dialog["id"])
        store = self.exit(quillos)
        self.assertEqual(texts(store), ["Beta", "Alpha"])
        after = by_text(store, "Alpha")
        for key in ("id", "left", "top", "width", "height", "backcolor", "date", "time", "hasrung"):
            self.assertEqual(after[key], before[key], key)
        self.assertNotIn(before["id"], store.get("Deleted Quillos", {}))

        # The store comes to the other machine as a sync tool brings it: renamed over.
        incoming = there / ".syncing.tmp"
        shutil.copy(here / Quillos.STORE_NAME, incoming)
        incoming.replace(there / Quillos.STORE_NAME)
        other = self.run_on(there, "there-2")
        other.wait_window("Alpha")
        store = self.exit(other)
        self.assertEqual(sorted(texts(store)), ["Alpha", "Beta"])
        self.assertEqual(by_text(store, "Alpha")["backcolor"], "5")

    def test_backup_of_yesterday_gives_back_what_was_deleted_since(self):
        here = self.machine("backup")
        write_store(here / Quillos.STORE_NAME, {
            "Settings": {"Total": 3, "confirmdelete": "False"},
            "Quillo 1": note("Alpha", 1500, 1500),
            "Quillo 2": note("Beta", 6000, 1500),
            "Quillo 3": note("Gamma", 1500, 6000),
        })
        quillos = self.run_on(here, "backup")
        quillos.wait_window("Gamma")
        self.save_all(quillos)
        # Today's copy is kept at start; yesterday's is made here, dated so.
        state = here.with_name(here.name + "-state")
        today = wait_until(lambda: list(state.glob("quillos/*/backups/quillo32-*.ini")), 10,
                           "today's backup")
        self.assertEqual(len(today), 1)
        self.assertTrue(today[0].name.endswith(f"{datetime.date.today().isoformat()}.ini"))
        shutil.copy(here / Quillos.STORE_NAME, today[0].with_name(f"quillo32-{YESTERDAY}.ini"))

        self.delete(quillos, "Gamma")
        beta = quillos.wait_window("Beta")
        self.desktop.click(beta["id"], beta["width"] // 2, beta["height"] * 2 // 3)
        self.desktop.key("ctrl+End")
        self.desktop.type_text(" changed")
        quillos.wait_window("Beta changed")

        quillos.open_tray_menu()
        self.desktop.key("Up", "Up", "Return")  # "restore from a backup...", above "Exit"
        quillos.close_popups()
        dialog = quillos.wait_window("restore from a backup")
        days = quillos.wait_for(lambda: find_accessible(find_accessible(
            self.a11y.tree(quillos.pid), "dialog", "restore from a backup"), "list"), 10, "the days")
        # Newest first: today's copy, made at start, then yesterday's.
        self.assertEqual(len(days["children"]), 2, days)
        self.desktop.activate(dialog["id"])
        self.desktop.key("Down", "Return")
        quillos.wait_window("Gamma")
        quillos.wait_window_gone(dialog["id"])
        store = self.exit(quillos)
        self.assertEqual(sorted(texts(store)), ["Alpha", "Beta changed", "Gamma"])


if __name__ == "__main__":
    unittest.main()
