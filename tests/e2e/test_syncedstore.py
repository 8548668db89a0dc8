"""A store that another machine changes while Quillos runs, as a file sync tool
does it: a copy renamed over the store, an edit in place, a conflict copy left
beside it, a note deleted there, a change just before the shut-down writes.
Nothing is lost, and the notes on the screen follow."""

import datetime
import os
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, read_store, wait_until, write_store
from services import Bus, SessionBus

# The recovery copy beside the store is written this long after a change.
RECOVERY_S = 2

ALPHA_BETA = {
    "Settings": {"Total": 2},
    "Quillo 1": {"text": "Alpha", "visible": "True", "hasrung": "True",
                 "left": 1500, "top": 1500},
    "Quillo 2": {"text": "Beta", "visible": "True", "hasrung": "True",
                 "left": 6000, "top": 1500},
}


def other_machine(store, changes, total=None):
    """The store as another machine wrote it: `changes` maps section names to
    keys to set (None removes the section)."""
    sections = {name: dict(keys) for name, keys in store.items()}
    for name, keys in changes.items():
        if keys is None:
            sections.pop(name, None)
        else:
            sections.setdefault(name, {}).update(keys)
    if total is not None:
        sections["Settings"]["Total"] = total
    return sections


def laptop_wrote(store, changes, deleted=(), total=None):
    """The store as a laptop running an older version of Quillos writes it, having read
    it: the notes it changed get a stamp of now and no history, those it deleted go into
    "Deleted Quillos"."""
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    stamped = {name: {**keys, "stamp": now} for name, keys in changes.items() if keys is not None}
    sections = other_machine(store, stamped, total)
    for name in stamped:
        sections[name].pop("history", None)
    for name in deleted:
        sections.setdefault("Deleted Quillos", {})[store[name]["id"]] = now
    for name, keys in changes.items():
        if keys is None:
            sections.pop(name)
    return sections


def replace_by_rename(path, sections):
    temporary = path.with_name(f".syncing.{path.name}.tmp")
    write_store(temporary, sections)
    os.replace(temporary, path)


def texts(store):
    total = int(store["Settings"]["Total"])
    return [store[f"Quillo {i}"]["text"] for i in range(1, total + 1)]


class SyncedStoreTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())
        cls.enterClassContext(SessionBus(cls.desktop))
        cls.bus = Bus(cls.desktop)

    def start(self):
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName,
            runtime_dir=self.desktop.new_runtime_dir()))
        write_store(quillos.store_path, ALPHA_BETA)
        quillos.start().dismiss_splash()
        quillos.wait_window("Alpha")
        quillos.wait_window("Beta")
        return quillos

    def saved(self, quillos):
        """The store once "save all" has given every note its identity."""
        quillos.choose_tray_item(5)
        wait_until(lambda: quillos.read_store().get("Quillo 1", {}).get("id"), 10,
                   "the notes' identities in the store")
        return quillos.read_store()

    def exit_and_read(self, quillos):
        self.assertEqual(quillos.choose_exit(), 0, quillos.log())
        store = quillos.read_store()
        for i in range(1, int(store["Settings"]["Total"]) + 1):
            self.assertTrue(store[f"Quillo {i}"].get("id"), f"note {i} has no id")
        return store

    def test_store_replaced_by_rename_is_taken_over(self):
        quillos = self.start()
        typing_in = quillos.find_window("Beta")["id"]
        store = self.saved(quillos)
        self.desktop.activate(typing_in)
        replace_by_rename(quillos.store_path, laptop_wrote(store, {
            "Quillo 1": {"text": "Alpha edited on laptop"},
            "Quillo 3": {"text": "Gamma from laptop", "visible": "True", "hasrung": "True",
                         "left": 1500, "top": 6000},
        }, total=3))
        quillos.wait_window("Alpha edited on laptop")
        quillos.wait_window("Gamma from laptop")
        self.assertIsNone(quillos.find_window("Alpha"))
        # What comes from the other machine leaves the keyboard where it is.
        time.sleep(0.5)
        self.assertEqual(int(self.desktop.xdotool("getactivewindow")), typing_in)
        quillos.choose_tray_item(5)  # "save all"
        self.assertEqual(texts(quillos.read_store()),
                         ["Alpha edited on laptop", "Beta", "Gamma from laptop"])
        store = self.exit_and_read(quillos)
        self.assertEqual(texts(store),
                         ["Alpha edited on laptop", "Beta", "Gamma from laptop"])
        self.assertNotIn("Quillo 4", store)

    def test_store_is_left_alone_until_a_save(self):
        # A sync tool sends every write of the store to the other machines, and a write
        # of the changes here would be taken there for a change made later than theirs.
        quillos = self.start()
        quillos.wait_for(self.bus.answers, 15, "the commands on the bus")
        file = quillos.store_path
        before = (file.stat().st_ino, file.stat().st_mtime_ns, file.read_bytes())
        for n in range(4):
            self.assertEqual(self.bus.call("NewNote", "s", f"Made here {n}"), (0, None))
            for command in ("HideAll", "ShowAll"):
                self.assertEqual(self.bus.call(command), (0, None))
            time.sleep(RECOVERY_S + 0.5)
        self.assertTrue(quillos.store_path.with_name("quillo32.ini.recovery").exists())
        self.assertEqual((file.stat().st_ino, file.stat().st_mtime_ns, file.read_bytes()), before)

    def test_store_emptied_or_broken_elsewhere_deletes_nothing(self):
        # A sync tool that loses its connection half-way, or a disk that fills up,
        # leaves such a file: the notes here are all there is of them.
        for kind, data in (("empty", b""), ("not a store", bytes(range(256)) * 4)):
            with self.subTest(kind):
                quillos = self.start()
                self.assertEqual(self.bus.call("SaveAll"), (0, None))
                temporary = quillos.store_path.with_name(".syncing.tmp")
                temporary.write_bytes(data)
                os.replace(temporary, quillos.store_path)
                time.sleep(1.5)  # the store is looked at a moment after it changed
                self.assertEqual(self.bus.call("SaveAll"), (0, None))
                self.assertTrue(quillos.store_bytes() != data, "save all left the file as it was")
                self.assertEqual(texts(quillos.read_store()), ["Alpha", "Beta"])
                quillos.close()

    def test_store_edited_in_place_is_taken_over(self):
        quillos = self.start()
        changed = laptop_wrote(self.saved(quillos), {"Quillo 2": {"text": "Beta edited in place"}})
        write_store(quillos.store_path, changed)
        quillos.wait_window("Beta edited in place")
        self.assertEqual(texts(self.exit_and_read(quillos)),
                         ["Alpha", "Beta edited in place"])

    def test_note_deleted_elsewhere_goes_and_stays_gone(self):
        quillos = self.start()
        alpha = quillos.find_window("Alpha")
        store = self.saved(quillos)
        replace_by_rename(quillos.store_path, laptop_wrote(store, {
            "Quillo 1": store["Quillo 2"], "Quillo 2": None}, deleted=["Quillo 1"], total=1))
        quillos.wait_window_gone(alpha["id"])
        store = self.exit_and_read(quillos)
        self.assertEqual(texts(store), ["Beta"])
        self.assertEqual(len(store["Deleted Quillos"]), 1)

    def test_conflict_copy_is_merged_and_put_aside(self):
        quillos = self.start()
        name = "quillo32.sync-conflict-20261214-120000-ABCDEFG.ini"
        conflict = quillos.store_path.with_name(name)
        replace_by_rename(conflict, other_machine(ALPHA_BETA, {
            "Quillo 3": {"text": "From the conflict copy", "visible": "True",
                          "hasrung": "True"},
        }, total=3))
        quillos.wait_window("From the conflict copy")
        self.assertFalse(conflict.exists())
        self.assertTrue((quillos.config_home / "conflicts" / name).exists())
        self.assertEqual(texts(self.exit_and_read(quillos)),
                         ["Alpha", "Beta", "From the conflict copy"])

    def test_note_typed_here_and_changed_there_is_kept_twice(self):
        quillos = self.start()
        alpha = quillos.find_window("Alpha")
        self.desktop.click(alpha["id"], alpha["width"] // 2, alpha["height"] * 2 // 3)
        self.desktop.key("ctrl+End")
        self.desktop.type_text(" typed here")
        quillos.wait_window("Alpha typed here")
        replace_by_rename(quillos.store_path, other_machine(ALPHA_BETA, {
            "Quillo 1": {"text": "Alpha from laptop"}}))
        quillos.wait_window("Alpha from laptop")
        self.assertEqual(sorted(texts(self.exit_and_read(quillos))),
                         ["Alpha from laptop", "Alpha typed here", "Beta"])

    def test_change_just_before_the_shut_down_write_is_kept(self):
        quillos = self.start()
        quillos.open_tray_menu()
        # The store changes while the menu is up; "Exit" comes before the watch
        # has looked: the write looks first.
        replace_by_rename(quillos.store_path, other_machine(ALPHA_BETA, {
            "Quillo 3": {"text": "Made at the last moment", "visible": "True",
                         "hasrung": "True"},
        }, total=3))
        self.desktop.key("x")
        self.assertEqual(quillos.wait_exit(), 0, quillos.log())
        self.assertEqual(texts(quillos.read_store()),
                         ["Alpha", "Beta", "Made at the last moment"])


if __name__ == "__main__":
    unittest.main()
