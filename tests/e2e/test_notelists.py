"""Lists, check boxes and links in a note's plain text on a real X desktop: a box
ticked by a click and by Ctrl+Space, a bullet list that Enter goes on with, and an
address that Ctrl+click hands to the desktop's handler of web addresses, a script of
the test's own registered as the desktop registers a browser."""

import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import VirtualDesktop, Quillos, wait_until, write_store

SAVE_ALL = 5
# Where the text starts inside a note, in pixels: below the caption bar (270 twips at
# 15 twips to a pixel) and the text box's margin.
TEXT_LEFT = 4
FIRST_LINE_MIDDLE = 18 + 4 + 8

HANDLER_DESKTOP_FILE = """\
[Desktop Entry]
Type=Application
Name=Address catcher
Exec={script} %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;
NoDisplay=true
"""

HANDLER_SCRIPT = """\
#!/bin/sh
printf '%s\\n' "$1" >> "{opened}"
"""


class NoteListsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def setUp(self):
        self.runtime_dir = self.desktop.new_runtime_dir()

    def start(self, sections=None, env=None):
        quillos = self.enterContext(Quillos(
            self.desktop, name=self._testMethodName,
            runtime_dir=self.runtime_dir, env=env))
        if sections:
            write_store(quillos.store_path, sections)
        quillos.start().dismiss_splash()
        quillos.wait_tray_icon()
        return quillos

    def saved_text(self, quillos):
        quillos.choose_tray_item(SAVE_ALL)
        return quillos.wait_for(lambda: quillos.read_store().get("Quillo 1"), 10,
                                "the saved note")["text"]

    def wait_title(self, quillos, wid, title):
        quillos.wait_for(lambda: self.desktop.window_info(wid)["name"] == title, 10,
                         f"the caption {title!r}")

    def test_boxes_tick_by_click_and_by_ctrl_space(self):
        quillos = self.start({
            "Settings": {"Total": 1},
            "Quillo 1": {"text": "[ ] Milk\r\n[ ] Eggs", "left": 3000, "top": 3000,
                         "width": 3000, "height": 1800},
        })
        note = quillos.wait_window("[ ] Milk [ ] Eggs")
        self.desktop.click(note["id"], TEXT_LEFT + 5, FIRST_LINE_MIDDLE)
        self.wait_title(quillos, note["id"], "[x] Milk [ ] Eggs")
        self.desktop.key("ctrl+End", "ctrl+space")
        self.wait_title(quillos, note["id"], "[x] Milk [x] Eggs")
        self.desktop.screenshot("notelists-ticked.png")
        self.assertEqual(self.saved_text(quillos), "[x] Milk\r\n[x] Eggs")

    def test_enter_after_a_bullet_goes_on_with_the_list(self):
        quillos = self.start()
        before = {info["id"] for info in quillos.windows_named("untitled")}
        quillos.click_tray_icon()
        note = quillos.wait_for(
            lambda: next((info for info in quillos.windows_named("untitled")
                          if info["viewable"] and info["id"] not in before), None),
            15, "a new note")
        self.desktop.key("minus")  # xdotool reads a text starting with "-" as an option
        self.desktop.type_text(" Milk")
        self.desktop.key("Return")
        self.desktop.type_text("Eggs")
        # Enter on the empty item takes its mark away, and the list ends there.
        self.desktop.key("Return", "Return")
        self.desktop.type_text("done")
        self.wait_title(quillos, note["id"], "- Milk - Eggs done")
        self.assertEqual(self.saved_text(quillos), "- Milk\r\n- Eggs\r\ndone")

    def test_ctrl_click_hands_an_address_to_the_desktop(self):
        data_home = Path(self.desktop.tmp) / f"{self._testMethodName}-data"
        applications = data_home / "applications"
        applications.mkdir(parents=True)
        opened = data_home / "opened.txt"
        script = data_home / "catch-address"
        script.write_text(HANDLER_SCRIPT.format(opened=opened))
        script.chmod(0o755)
        (applications / "quillos-test-catcher.desktop").write_text(
            HANDLER_DESKTOP_FILE.format(script=script))
        (applications / "mimeapps.list").write_text(
            "[Default Applications]\n"
            "x-scheme-handler/https=quillos-test-catcher.desktop\n"
            "x-scheme-handler/http=quillos-test-catcher.desktop\n")
        # A desktop of no known kind: the toolkit asks xdg-open, which asks the
        # handlers registered for the address's scheme.
        env = {"XDG_DATA_HOME": str(data_home), "XDG_CURRENT_DESKTOP": None,
               "DESKTOP_SESSION": None, "BROWSER": None, "DEFAULT_BROWSER": None}
        address = "https://example.org/t?id=7"
        quillos = self.start({
            "Settings": {"Total": 1},
            "Quillo 1": {"text": address + " is the ticket", "left": 3000,
                         "top": 3000, "width": 4500, "height": 1800},
        }, env=env)
        note = quillos.wait_window((address + " is the ticket")[:30] + "...")
        on_address = (TEXT_LEFT + 40, FIRST_LINE_MIDDLE)

        # A plain click only puts the cursor there.
        self.desktop.click(note["id"], *on_address)
        self.desktop.xdotool("keydown", "ctrl", "mousemove", "--window", str(note["id"]),
                             str(on_address[0]), str(on_address[1]), "click", "1",
                             "keyup", "ctrl")
        quillos.wait_for(opened.exists, 15, "the address handed to the handler")
        self.desktop.screenshot("notelists-link.png")
        time.sleep(1)  # a second opening, had the plain click made one, lands too
        self.assertEqual(opened.read_text().splitlines(), [address])
        self.assertEqual(self.saved_text(quillos), address + " is the ticket")


if __name__ == "__main__":
    unittest.main()
