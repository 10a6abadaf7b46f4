"""End-to-end tests of drovik's command line: the built program, run as a
script or a scheduler runs it, on Qt's offscreen platform.

Each test runs a copy of the program from a folder of its own, so that the
log it keeps beside itself lands there too.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

DROVIK = os.environ["DROVIK"]
# Ample for a run of one tiny picture; a program that searches without end
# (as a job that did not load once did) is stopped and fails the test.
DEADLINE_SECONDS = 120
DEFAULTS = "-5\n-5\n5\n5\n0\n0\n1\n0\n0\n2\n-1\n\n0\n480\n640\n\n0\n\n"


def job_text(maximum, width, height):
    """The defaults with a count limit, a picture size and disk level 1."""
    lines = DEFAULTS.split("\n")
    lines[8], lines[10], lines[13], lines[14] = "1", str(maximum), str(height), str(width)
    return "\n".join(lines)


class Unattended(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="drovik_")
        self.addCleanup(shutil.rmtree, self.folder)
        self.program = os.path.join(self.folder, "bin", "drovik")
        os.mkdir(os.path.dirname(self.program))
        shutil.copy2(DROVIK, self.program)
        self.work = os.path.join(self.folder, "work")
        os.mkdir(self.work)
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        # drovik's settings file in a folder of the test's own, never the user's.
        self.config = os.path.join(self.folder, "config")
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=self.config)

    def write(self, name, data):
        with open(os.path.join(self.work, name), "wb") as f:
            f.write(data)

    def run_drovik(self, *args):
        return subprocess.run([self.program, *args], cwd=self.work, env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=DEADLINE_SECONDS)

    def complaints(self, done):
        return [line for line in done.stderr.decode("latin-1").splitlines()
                if line.startswith("drovik: ")]

    def test_job_that_does_not_load_ends_with_failure_and_no_picture(self):
        self.write("picture.bmp", b"BM6\x10\x00\x00" + bytes(64))
        cases = [("jbo.kvp", "No such file or directory"),
                 ("picture.bmp", "Holds no parameter set"),
                 (".", "Is a directory")]
        for name, reason in cases:
            with self.subTest(name):
                before = sorted(os.listdir(self.work))
                done = self.run_drovik(name, "/P", "/Q")
                self.assertEqual(done.returncode, 1)
                self.assertEqual(sorted(os.listdir(self.work)), before)
                complaints = self.complaints(done)
                self.assertEqual(len(complaints), 1, complaints)
                self.assertIn(name, complaints[0])
                self.assertIn(reason, complaints[0])
                self.assertFalse(os.path.exists(os.path.join(self.folder, "bin", "OmbrithLog.txt")))

    def test_job_that_loads_runs_and_ends_with_success(self):
        self.write("job.kvp", job_text(1, 32, 24).encode())
        # The PNG box as the settings file remembers it: cleared when nothing
        # is remembered (bitmaps, as always), checked by the user for PNG.
        cases = [(None, ".BMP", b"BM"), ("form.png=1\n", ".PNG", b"\x89PNG\r\n\x1a\n")]
        for remembered, extension, signature in cases:
            with self.subTest(remembered):
                if remembered is not None:
                    os.makedirs(os.path.join(self.config, "drovik"), exist_ok=True)
                    with open(os.path.join(self.config, "drovik", "drovik.conf"), "w") as f:
                        f.write(remembered)
                for name in os.listdir(self.work):
                    if name != "job.kvp":
                        os.remove(os.path.join(self.work, name))
                done = self.run_drovik("job.kvp", "/P", "/Q")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(self.complaints(done), [])
                pictures = [n for n in os.listdir(self.work) if n != "job.kvp"]
                self.assertEqual(len(pictures), 1, pictures)
                self.assertTrue(pictures[0].endswith(extension), pictures)
                path = os.path.join(self.work, pictures[0])
                with open(path, "rb") as picture:
                    self.assertEqual(picture.read(len(signature)), signature)
                if extension == ".BMP":
                    self.assertEqual(os.path.getsize(path), 54 + 1024 + 32 * 24)
                with open(os.path.join(self.folder, "bin", "OmbrithLog.txt"), "rb") as log:
                    self.assertIn(b"Program generated 1 fractal(s)\n", log.read())


if __name__ == "__main__":
    unittest.main()
