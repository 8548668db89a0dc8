"""Quillos installed as a user or a packager installs it: `cmake --install`
into a temporary prefix, checked with the desktop's own validators, and the
installed program asked on the terminal, without any display."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

BUILD = Path(os.environ["QUILLOS_BUILD"])
SOURCE = Path(__file__).resolve().parents[2]
APP_ID = "org.quillos.Quillos"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
TIMEOUT = 120


def run(*cmd, env=None, check=True):
    result = subprocess.run([str(c) for c in cmd], env=env, capture_output=True,
                            text=True, timeout=TIMEOUT)
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, cmd))} failed "
                             f"({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    return struct.unpack(">II", header[16:24])


def project_version():
    cache = (BUILD / "CMakeCache.txt").read_text()
    return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = Path(tempfile.mkdtemp(prefix="quillos-install-"))
        cls.prefix = cls.tmp / "prefix"
        run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        cls.share = cls.prefix / "share"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_everything_in_its_place(self):
        installed = {str(p.relative_to(self.prefix))
                     for p in self.prefix.rglob("*") if p.is_file()}
        modules = {p for p in installed if p.endswith("/quillos/quillos-sound.so")}
        self.assertEqual(len(modules), 1, installed)
        icons = {f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png"
                 for s in ICON_SIZES}
        self.assertEqual(installed, {
            "bin/quillos",
            *modules,
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
        } | icons)
        self.assertTrue(os.access(self.prefix / "bin/quillos", os.X_OK))
        # The sound libraries come with the module, loaded when a sound is first needed.
        libraries = run("ldd", self.prefix / "bin/quillos").stdout
        self.assertNotIn("Multimedia", libraries)
        self.assertIn("Multimedia", run("ldd", self.prefix / modules.pop()).stdout)

    def test_desktop_entry_and_metainfo_validate(self):
        entry = self.share / f"applications/{APP_ID}.desktop"
        run("desktop-file-validate", entry)
        # The launcher's menu makes a note, in the running copy or a new one.
        text = entry.read_text()
        self.assertIn("Actions=new-note;", text)
        action = text.split("[Desktop Action new-note]", 1)[1]
        self.assertIn("\nName=New note\n", action)
        self.assertIn("\nExec=quillos --new\n", action)
        result = run("appstreamcli", "validate", "--no-net", "--pedantic",
                     self.share / f"metainfo/{APP_ID}.metainfo.xml")
        self.assertIn("Validation was successful", result.stdout)
        metainfo = (self.share / f"metainfo/{APP_ID}.metainfo.xml").read_text()
        self.assertIn(f'<release version="{project_version()}"', metainfo)
        self.assertIn(f"<launchable type=\"desktop-id\">{APP_ID}.desktop<", metainfo)

    def test_icons_are_the_tray_icons_picture(self):
        hicolor = self.share / "icons/hicolor"
        for size in ICON_SIZES:
            self.assertEqual(png_size(hicolor / f"{size}x{size}/apps/{APP_ID}.png"),
                             (size, size))
        # The scalable icon is drawn by hand after the code that draws the
        # others: rendered at 256 pixels, as the desktop's icon loader renders
        # it, it must look the same.
        run("rsvg-convert", "--width=256", "--height=256",
            hicolor / f"scalable/apps/{APP_ID}.svg", "-o", self.tmp / "svg-alpha.png")
        for name, src in (("svg", self.tmp / "svg-alpha.png"),
                          ("png", hicolor / f"256x256/apps/{APP_ID}.png")):
            run("convert", src, "-background", "white", "-flatten",
                self.tmp / f"{name}.png")
        self.assertEqual(png_size(self.tmp / "svg.png"), (256, 256))
        compare = run("compare", "-metric", "RMSE", self.tmp / "svg.png",
                      self.tmp / "png.png", "null:", check=False)
        difference = float(re.search(r"\(([\d.e-]+)\)", compare.stderr).group(1))
        self.assertLess(difference, 0.03, compare.stderr)

    def test_command_line_is_answered_without_a_display(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        program = self.prefix / "bin/quillos"
        version = run(program, "--version", env=env)
        self.assertEqual(version.stdout, f"Quillos {project_version()}\n")
        usage = run(program, "--help", env=env)
        self.assertIn("Usage: quillos", usage.stdout)
        self.assertIn("--version", usage.stdout)
        self.assertIn("--new [TEXT]", usage.stdout)
        # A command for the copy that runs, with none running and no bus to ask.
        alone = dict(env, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus")
        nobody = run(program, "--show-all", env=alone, check=False)
        self.assertEqual(nobody.returncode, 1)
        self.assertEqual(nobody.stderr, "quillos: Quillos is not running.\n")
        wrong = run(program, "--no-such-option", env=env, check=False)
        self.assertEqual(wrong.returncode, 2)
        self.assertEqual(wrong.stdout, "")
        self.assertIn("quillos --help", wrong.stderr)

    def test_a_packagers_build_leaves_tests_and_benchmarks_out(self):
        build = self.tmp / "packager-build"
        run("cmake", "-S", SOURCE, "-B", build, "-G", "Ninja",
            "-DBUILD_TESTING=OFF")
        targets = run("cmake", "--build", build, "--target", "help").stdout
        self.assertIn("quillos", targets)
        self.assertNotRegex(targets, r"tst_|bench_")
        self.assertIn("Total Tests: 0", run("ctest", "--test-dir", build, "-N").stdout)


if __name__ == "__main__":
    unittest.main()
