"""A hostile machine: a store that cannot be read or written, an end the system
asks for while the store cannot be written, and a runtime folder on a read-only
mount. What is on disk must come out of each whole, and the program must never
hang."""

import os
import signal
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Quillos, VirtualDesktop, read_store, write_store

# The superuser passes every file mode; without the two capabilities that let
# it do so, file modes bind it as they bind anyone. Empty for anyone else.
BOUND_BY_FILE_MODES = (
    ["setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"]
    if os.geteuid() == 0 else [])
# An end the system asks for is over in this many seconds, saved or not.
PROMPT_END = 10
NOTE = {"Settings": {"Total": 1},
        "Quillo 1": {"text": "Kept", "visible": "True",
                     "left": 3000, "top": 3000}}


def read_only_mount(folder):
    """Starts a command in a mount namespace of its own, where `folder` is
    mounted read-only, as a runtime folder on a read-only mount is. The
    superuser has private mounts at hand; anyone else maps to it first."""
    user = [] if os.geteuid() == 0 else ["--map-root-user"]
    return ["unshare", "--mount", *user, "--", "sh", "-c",
            'mount --bind -o ro "$0" "$0" && exec "$@"', str(folder)]


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


class HostileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(VirtualDesktop())

    def setUp(self):
        self.runtime_dir = self.desktop.new_runtime_dir()

    def copy(self, role, **kwargs):
        kwargs.setdefault("runtime_dir", self.runtime_dir)
        return self.enterContext(Quillos(
            self.desktop, name=f"{self._testMethodName}-{role}", **kwargs))

    def bring_up(self, quillos):
        quillos.dismiss_splash()

        def up():
            if quillos.find_window("Attention"):
                self.fail(f"{quillos.name} said something: {quillos.log()}")
            return quillos.find_tray_icon()
        return quillos.wait_for(up, 15, "the tray icon")

    def answer(self, quillos, title):
        """Waits for the message box titled `title`, takes a screenshot of
        it and presses its OK button."""
        box = quillos.wait_window(title)
        self.desktop.screenshot(f"{quillos.name}.png")
        self.desktop.activate(box["id"])
        self.desktop.key("Return")

    def test_store_that_cannot_be_read_is_told_and_left_as_it_is(self):
        # The language of the last run is known only from its recovery copy.
        for language, title in ((None, "Attention"), ("1", "Aufgepasst")):
            with self.subTest(language=language):
                quillos = self.copy(f"unreadable-{title}",
                                    wrapper=BOUND_BY_FILE_MODES)
                write_store(quillos.store_path, NOTE)
                copy = quillos.store_path.with_name(
                    quillos.STORE_NAME + ".recovery")
                if language:
                    write_store(copy, {**NOTE, "Settings": {
                        "Total": 1, "language": language}})
                before = quillos.store_bytes()
                copy_before = copy.read_bytes() if language else None
                os.chmod(quillos.store_path, 0)

                quillos.start().dismiss_splash()
                self.answer(quillos, title)
                self.assertEqual(quillos.wait_exit(), 1, quillos.log())
                self.assertEqual(mode(quillos.store_path), 0)
                os.chmod(quillos.store_path, 0o644)
                self.assertEqual(quillos.store_bytes(), before,
                                 "the store was written")
                self.assertEqual(copy.read_bytes() if copy.exists() else None,
                                 copy_before, "a recovery copy was written")

                # Once it can be read, the notes are all there.
                again = self.copy(f"readable-{title}",
                                  config_home=quillos.config_home,
                                  wrapper=BOUND_BY_FILE_MODES)
                again.start().dismiss_splash()
                again.wait_window("Kept")
                again.open_tray_menu()
                self.desktop.key("b" if language else "x")  # "&Beenden", "E&xit"
                self.assertEqual(again.wait_exit(), 0, again.log())
                self.assertEqual(again.read_store()["Quillo 1"]["text"],
                                 "Kept")
                self.assertEqual(mode(again.store_path), 0o600,
                                 "the notes are the user's alone")

    def test_pipe_in_place_of_the_store_is_told_and_left_as_it_is(self):
        quillos = self.copy("pipe-store")
        quillos.store_path.parent.mkdir(parents=True, exist_ok=True)
        os.mkfifo(quillos.store_path)
        quillos.start().dismiss_splash()
        self.answer(quillos, "Attention")
        self.assertEqual(quillos.wait_exit(), 1, quillos.log())
        self.assertTrue(quillos.store_path.is_fifo())

    def unwritable(self, role):
        """A copy started on a store with one note that it may read but not
        write; the folder it is in, where the recovery copy goes, stays
        writable."""
        quillos = self.copy(role, wrapper=BOUND_BY_FILE_MODES)
        write_store(quillos.store_path, NOTE)
        os.chmod(quillos.store_path, 0o400)
        self.bring_up(quillos.start())
        quillos.wait_window("Kept")
        return quillos

    def assert_work_kept_in_the_copy(self, quillos, before):
        self.assertEqual(quillos.store_bytes(), before)
        copy = quillos.store_path.with_name(quillos.STORE_NAME + ".recovery")
        self.assertEqual(read_store(copy)["Quillo 1"]["text"], "Kept")
        self.assertEqual(mode(copy), 0o600, "the copy is the user's alone")

    def test_end_the_system_asks_for_never_waits_on_a_message(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                quillos = self.unwritable(sig.name)
                before = quillos.store_bytes()
                quillos.send_signal(sig)
                self.assertEqual(quillos.wait_exit(PROMPT_END), 0,
                                 quillos.log())
                self.assertIn("could not write the settings store",
                              quillos.log())
                self.assert_work_kept_in_the_copy(quillos, before)

    def test_exit_tells_and_an_end_the_system_asks_for_then_ends_it(self):
        quillos = self.unwritable("exit")
        before = quillos.store_bytes()
        quillos.open_tray_menu()
        self.desktop.key("x")  # the access key of "E&xit"
        quillos.wait_window("Attention")
        self.desktop.screenshot("exit-not-saved.png")
        # Nobody answers: the session ends.
        quillos.send_signal(signal.SIGTERM)
        self.assertEqual(quillos.wait_exit(PROMPT_END), 0, quillos.log())
        self.assert_work_kept_in_the_copy(quillos, before)

    def test_read_only_runtime_folder_is_no_other_copy(self):
        wrapper = read_only_mount(self.runtime_dir)
        if subprocess.run([*wrapper, "true"], capture_output=True).returncode:
            self.skipTest("no private read-only mounts on this machine")
        temp = Path(tempfile.mkdtemp(prefix="temp-", dir=self.desktop.tmp))
        # A folder that cannot be made: a file has its parent's name.
        (temp / "file").write_text("")
        for temp_dir, locked in ((temp, True), (temp / "file" / "tmp", False)):
            with self.subTest(temp_dir=temp_dir):
                env = {"TMPDIR": str(temp_dir)}
                first = self.copy(f"first-{locked}", wrapper=wrapper, env=env)
                self.bring_up(first.start())
                locks = list(temp.glob("quillos-*/quillos.lock"))
                if locked:
                    self.assertEqual(len(locks), 1, first.log())
                    self.assertEqual(mode(locks[0].parent), 0o700)
                    # A lock that is really held is another copy still.
                    second = self.copy(f"second-{locked}", wrapper=wrapper,
                                       env=env, config_home=first.config_home)
                    second.start().dismiss_splash()
                    self.answer(second, "Attention")
                    self.assertEqual(second.wait_exit(), 1, second.log())
                else:
                    self.assertIn("running without a single-instance lock",
                                  first.log())
                self.assertEqual(first.choose_exit(), 0, first.log())
                self.assertEqual(first.read_store()["Settings"]["Total"], "0")


if __name__ == "__main__":
    unittest.main()
