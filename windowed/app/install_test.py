"""Both programs installed as a user installs them, `cmake --install` into a
fresh prefix, and checked there: the files a desktop expects, a valid menu
entry, the icon at every size, manual pages that format cleanly, and
programs that start from where they were installed.
"""
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

CMAKE = os.environ["CMAKE_COMMAND"]
BUILD_DIR = os.environ["BUILD_DIR"]
VERSION = os.environ["VERSION"]
ICON_SIZES = [int(size) for size in os.environ["ICON_SIZES"].split(",")]
DESKTOP_FILE_VALIDATE = os.environ["DESKTOP_FILE_VALIDATE"]
GROFF = os.environ["GROFF"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", path
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="drovik_install_")
        done = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix],
                              capture_output=True, text=True, timeout=120)
        cls.install_output = done.stdout + done.stderr
        cls.install_status = done.returncode

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def setUp(self):
        self.assertEqual(self.install_status, 0, self.install_output)

    def test_the_two_programs_and_nothing_else_go_to_bin(self):
        self.assertEqual(sorted(os.listdir(self.path("bin"))), ["drovik", "ombrith"])
        for name in ("drovik", "ombrith"):
            self.assertTrue(os.access(self.path("bin", name), os.X_OK), name)

    def test_installed_programs_start_and_tell_their_version(self):
        # No display of any kind: --version must not need one.
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for name in ("ombrith", "drovik"):
            with self.subTest(name):
                done = subprocess.run([self.path("bin", name), "--version"], env=env,
                                      cwd=self.prefix, stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout, f"{name} {VERSION}\n")
        self.assertEqual(sorted(os.listdir(self.prefix)), ["bin", "libexec", "share"])  # no log, no picture

    def test_installed_ombrith_makes_videos_through_its_helper(self):
        # ombrith hands --video on to libexec/ombrith/ombrith-video, found from its own path.
        self.assertEqual(os.listdir(self.path("libexec", "ombrith")), ["ombrith-video"])
        work = tempfile.mkdtemp(prefix="ombrith_video_")
        self.addCleanup(shutil.rmtree, work)
        ombrith = self.path("bin", "ombrith")
        for args in (["/FUIESNULXLARA", "/X64,48", "/S0", "--png", "/Ofind.png"],
                     ["--from", "find.png", "/S0", "--video", "zoom.mp4", "--zoom-to", "0,0,1",
                      "--seconds", "0.5", "--fps", "10"]):
            done = subprocess.run([ombrith, *args], cwd=work, stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
        self.assertGreater(os.path.getsize(os.path.join(work, "zoom.mp4")), 0)

    def test_menu_entry_is_valid_and_names_the_installed_program_and_icon(self):
        entry_path = self.path("share", "applications", "drovik.desktop")
        done = subprocess.run([DESKTOP_FILE_VALIDATE, entry_path], capture_output=True,
                              text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(done.stdout + done.stderr, "")  # not even a hint
        entry = desktop_entry(entry_path)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Exec"].split()[0], "drovik")
        self.assertEqual(entry["Icon"], "drovik")

    def test_icon_at_every_size_of_the_hicolor_theme(self):
        self.assertTrue({32, 48, 64, 128, 256} <= set(ICON_SIZES))
        for size in ICON_SIZES:
            with self.subTest(size):
                path = self.path("share", "icons", "hicolor", f"{size}x{size}", "apps", "drovik.png")
                self.assertEqual(png_size(path), (size, size))

    def test_manual_pages_format_without_warnings(self):
        for name in ("ombrith", "drovik"):
            with self.subTest(name):
                page = self.path("share", "man", "man1", f"{name}.1")
                with open(page, encoding="utf-8") as f:
                    text = f.read()
                self.assertIn(f'"{name} {VERSION}"', text.splitlines()[0])
                self.assertIn("version", text)
                done = subprocess.run([GROFF, "-man", "-Tutf8", "-ww", "-z", page],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual((done.returncode, done.stderr), (0, ""))


if __name__ == "__main__":
    unittest.main()
