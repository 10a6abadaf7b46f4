"""End-to-end tests: the built ombrith run in a fresh folder, as a user runs it.

Pictures are read back with outside readers (Pillow, numpy), and the stop test
is driven through a pseudo-terminal like a real keyboard.
"""
import fcntl
import os
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

import numpy
from PIL import Image

OMBRITH = os.environ["OMBRITH"]
TESTDATA = os.environ["TESTDATA"]
SUMMARY = re.compile(r"Program ran for \d+ seconds\nProgram generated (\d+) fractal\(s\)\n"
                     r"Average Speed: \S+ spf\nDone\.\n$")


class InFolder(unittest.TestCase):
    """Each test runs the program in a new empty folder."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ombrith_")
        self.addCleanup(shutil.rmtree, self.folder)

    def run_ombrith(self, *args):
        done = subprocess.run([OMBRITH, *args], cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode("latin-1")

    def ombrith(self, *args):
        """A run in the folder with no terminal, in a session of its own so that
        a long render never sees the test's signals; however it ended."""
        return subprocess.run([OMBRITH, *args], cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=600, start_new_session=True)

    def run_ok(self, *args):
        """A run that must succeed; what it said on standard error."""
        done = self.ombrith(*args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stderr.decode("latin-1")

    def assert_refused(self, args, named):
        """A run refused with exit status 2 and one line naming what is wrong,
        the folder left as it was."""
        before = self.files()
        done = self.ombrith(*args)
        self.assertEqual(done.returncode, 2, done.stderr)
        lines = done.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn(named, lines[0])
        self.assertEqual(self.files(), before)

    def decoded(self, name, index):
        """Frame index of the video as raw RGB, by ffmpeg."""
        done = subprocess.run(["ffmpeg", "-v", "error", "-i", self.path(name), "-vf",
                               "select=eq(n\\,%d)" % index, "-vframes", "1", "-f", "rawvideo",
                               "-pix_fmt", "rgb24", "-"],
                              capture_output=True, timeout=120, check=True)
        return done.stdout

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def files(self):
        return sorted(os.listdir(self.folder))

    def generated(self, text):
        match = SUMMARY.search(text)
        self.assertIsNotNone(match, text)
        return int(match.group(1))


class Usage(InFolder):
    def test_unknown_option_prints_usage_and_nothing_else(self):
        out = self.run_ombrith("/D2", "/Q", "/FABC")
        self.assertTrue(out.startswith("Durediv Ededovovu 1.6 Usage:\nAll parameters must be"))
        self.assertTrue(out.endswith("/B-5,5,5,-5 /D0 /I- /M- /N-1 /S2 /R+ /X640,480\n"))
        self.assertEqual(out.count("\n"), 26)
        self.assertEqual(self.files(), [], "no log and no picture before the options are read")

    def test_screen_level_zero_first_silences_the_usage_text(self):
        self.assertEqual(self.run_ombrith("/S0", "/Z"), "")
        self.assertIn("Usage:", self.run_ombrith("/Z", "/S0"))

    def test_random_mode_off_without_a_code(self):
        out = self.run_ombrith("/R-")
        self.assertRegex(out, r"^Durediv Ededovovu 1\.6 Starting Up On \w{3} \w{3} \d\d [\d:]{8} \d{4}\n"
                              r"No Specific Fractal Specified with parameter R-\n"
                              r"Durediv Ededovovu 1\.6 Terminating On ")
        self.assertEqual(self.generated(out), 0)
        self.assertEqual(self.files(), ["OmbrithLog.txt"])

    def test_bitmap_too_large_is_refused_on_standard_error_before_anything_is_written(self):
        # Whatever the levels: with /S0 nothing else would say why no picture came.
        for levels in (["/S0"], ["/S1"], ["/S2", "/D2"]):
            done = subprocess.run([OMBRITH, "/X70000,70000", "/FYYY", *levels], cwd=self.folder,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
            self.assertEqual(done.returncode, 1, levels)
            self.assertEqual(done.stderr, b"Error: a bitmap of 70000 x 70000 pixels is larger than"
                                          b" the format allows (4 GB)\n", levels)
            self.assertEqual(done.stdout, b"", levels)
            self.assertEqual(self.files(), [], "no picture and no log: %s" % levels)


class SpecificRuns(InFolder):
    def test_code_names_the_picture_unless_an_output_name_is_given(self):
        out = self.run_ombrith("/Fkjnxbncbwheq", "/X64,50")
        self.assertIn("Writing...KJNXBNCBWHEQ.BMP\nEach '.' is 10% Complete:..........\n"
                      "Done writing...KJNXBNCBWHEQ.BMP\nElapsed Time (seconds): ", out)
        self.assertEqual(self.generated(out), 1)
        self.run_ombrith("/FKJNXBNCBWHEQ", "/X64,50", "/Omine.bmp")
        self.assertEqual(self.files(), ["KJNXBNCBWHEQ.BMP", "OmbrithLog.txt", "mine.bmp"])
        self.assertEqual(self.read("mine.bmp"), self.read("KJNXBNCBWHEQ.BMP"))

    def test_bitmap_opens_in_pillow_and_matches_the_matrix(self):
        self.run_ombrith("/FPTIIXRELJCXO", "/X97,53")
        self.run_ombrith("/FPTIIXRELJCXO", "/X97,53", "/M+", "/I+")
        image = Image.open(self.path("PTIIXRELJCXO.BMP"))
        self.assertEqual((image.size, image.mode), ((97, 53), "P"))
        palette = image.getpalette()[:3 * 120]
        self.assertEqual(palette[:3], [255, 0, 0])
        self.assertEqual(palette[3 * 119:], [255, 0, 12])
        counts = numpy.loadtxt(self.path("PTIIXRELJCXO.MAT"), dtype=int)
        self.assertEqual(counts.shape, (53, 97))
        self.assertTrue(((counts >= 0) & (counts <= 128)).all())
        self.assertGreater(len(numpy.unique(counts)), 5, "a picture, not a flat field")
        pixels = numpy.array(image)
        numpy.testing.assert_array_equal(pixels, numpy.flipud(counts) % 120)
        info = self.read("PTIIXRELJCXO.TXT").decode()
        self.assertRegex(info, r"^Ombrith Info File Created .{24}\nFractal Parameters: PTIIXRELJCXO\.\n"
                               r"Left = -5\nRight = 5\nTop = 5\nBottom = -5\nWidth = 97\nHeight = 53\n$")

    def test_colormap_is_used_and_a_missing_one_reported(self):
        shutil.copy(os.path.join(TESTDATA, "chroma.map"), self.folder)
        self.run_ombrith("/FYYY", "/X8,8", "/C", "chroma.map")
        with open(os.path.join(TESTDATA, "chroma.map")) as f:
            first = [int(v) for v in f.readline().split()[:3]]
        entry119 = self.read("YYYMMMMMMMMM.BMP")[54 + 4 * 119:54 + 4 * 119 + 3]
        self.assertEqual(list(entry119), first[::-1], "first colour in entry 119, stored blue first")
        out = self.run_ombrith("/FYYY", "/X8,8", "/C", "no%such.map")
        self.assertIn("Error: could not open colormap no%such.map - using default colormap\n", out)
        self.assertEqual(self.generated(out), 1)

    def test_missing_output_folder_is_reported_and_not_counted(self):
        done = subprocess.run([OMBRITH, "/FYYY", "/X8,8", "/Onowhere/pic"], cwd=self.folder,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 1, "a file that could not be written fails the run")
        out = done.stdout.decode()
        self.assertIn("Error: could not write nowhere/pic - No such file or directory\n", out)
        self.assertIn("\nProgram generated 0 fractal(s)\nProgram could not write 1 file(s)\nAverage Speed: ", out)
        self.assertEqual(self.files(), ["OmbrithLog.txt"])


class LogLevels(InFolder):
    def test_disk_level_decides_what_reaches_the_log(self):
        cases = {"0": (False, False, False), "1": (True, True, False), "2": (True, True, True)}
        for level, (banner, percent, thinking) in cases.items():
            log = self.path("OmbrithLog.txt")
            if os.path.exists(log):
                os.remove(log)
            screen = self.run_ombrith("/D" + level, "/N1", "/X16,12", "/R+")
            text = self.read("OmbrithLog.txt").decode()
            self.assertEqual("Starting Up On" in text, banner, level)
            self.assertEqual("Each '.' is 10%% Complete:" in text, percent, level)
            self.assertEqual("Thinking..." in text, thinking, level)
            self.assertIn("Each '.' is 10% Complete:", screen)
            if level == "2":
                self.assertEqual(text.replace("%%", "%"), screen)

    def test_count_limit_writes_exactly_that_many_pictures(self):
        out = self.run_ombrith("/N2", "/X16,12", "/S1")
        self.assertEqual(self.generated(out), 2)
        self.assertNotIn("Thinking", out)
        self.assertEqual(len([f for f in self.files() if f.endswith(".BMP")]), 2)


class OnTerminal(InFolder):
    """Runs programs under a pseudo-terminal, as from a real keyboard."""

    def on_terminal(self, argv, typed_ahead=b"", env=None, ignored=()):
        """Starts argv in a new session whose controlling terminal is a new
        pseudo-terminal, with the signals ignored ignored; returns the process,
        both ends and the terminal's settings from before."""
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        before = termios.tcgetattr(slave)
        os.write(master, typed_ahead)

        def take_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT would dump one
            for number in ignored:
                signal.signal(number, signal.SIG_IGN)

        process = subprocess.Popen(argv, cwd=self.folder, stdin=slave, stdout=slave, stderr=slave,
                                   start_new_session=True, preexec_fn=take_terminal, env=env)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process, master, slave, before

    def start(self, size="/X160,120", typed_ahead=b""):
        return self.on_terminal([OMBRITH, size], typed_ahead)

    # How long a run may take to end: pictures of millions of pixels, under
    # the sanitizers and on a machine busy with other tests, take minutes.
    RUN_END_SECONDS = 900

    def read_until(self, master, pattern, seconds=120):
        """Reads the terminal until pattern appears in what was read, and
        returns all of it. Fails, naming the pattern and showing what came,
        when it does not appear within seconds or the terminal closes."""
        text = b""
        deadline = time.monotonic() + seconds
        while not re.search(pattern, text):
            left = deadline - time.monotonic()
            if left <= 0:
                self.fail("waited %d s for %r on the terminal; got: %r" % (seconds, pattern, text))
            ready, _, _ = select.select([master], [], [], left)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # EIO: nothing has the terminal open any more
                    chunk = b""
                if not chunk:
                    self.fail("the terminal closed before %r; got: %r" % (pattern, text))
                text += chunk
        return text.decode("latin-1")

    def wait_until(self, condition, what, got=None, seconds=60):
        """Polls condition until it holds; after the deadline fails, naming
        what it waited for and, when got is given, what got() then says."""
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                self.fail("waited %d s for %s%s" % (seconds, what, "; got: %r" % got() if got else ""))
            time.sleep(0.01)

    def assert_picture_unfinished(self, text):
        """Waits for the file of the picture that text (the output so far)
        last started, and checks that it is not whole yet; returns its name.
        A test that acts in the middle of a picture checks here that it is in
        the middle, so that a picture finished too soon fails the test with
        the reason instead of letting it pass for another one."""
        names = re.findall(r"Writing\.\.\.(\S+\.BMP)", text)
        self.assertTrue(names, "no picture under way in the output:\n" + text)
        # Written beside its name until whole.
        parts = lambda: [f for f in self.files() if f.startswith(names[-1] + ".part-")]  # noqa: E731
        self.wait_until(lambda: parts() and os.path.getsize(self.path(parts()[0])) >= 6,
                        "the header of " + names[-1])
        path = self.path(parts()[0])
        with open(path, "rb") as f:
            whole = int.from_bytes(f.read(6)[2:], "little")  # the header's file size
        self.assertLess(os.path.getsize(path), whole,
                        names[-1] + " is whole already: the test needs a larger picture")
        return names[-1]

    def press_ctrl_c_and_wait_until_taken(self, process, master, slave):
        """Types Ctrl-C and waits until the program has taken the SIGINT that
        the terminal raised for it: two SIGINTs pending at once are one, so a
        second Ctrl-C typed sooner could be lost. The terminal raises the
        signal when it reads the Ctrl-C, which the writer cannot see; a key
        typed after it shows, once it waits in the terminal's input, that the
        Ctrl-C before it has been read. That key also asks the run to stop,
        which the Ctrl-C has asked already."""
        os.write(master, b"\x03" + b"x")
        self.wait_until(lambda: self.bytes_waiting(slave) > 0, "the key typed after Ctrl-C to reach the input")
        self.wait_until(lambda: not self.sigint_pending(process.pid), "the program to take the SIGINT of Ctrl-C")

    def bytes_waiting(self, slave):
        return struct.unpack("i", fcntl.ioctl(slave, termios.FIONREAD, b"\0" * 4))[0]

    def sigint_pending(self, pid):
        """Whether SIGINT is pending for the process or its main thread."""
        with open("/proc/%d/status" % pid) as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        return any(int(fields[name], 16) >> (signal.SIGINT - 1) & 1 for name in ("ShdPnd", "SigPnd"))

    def finish(self, process, master):
        text = self.read_until(master, rb"Done\.\r?\n", self.RUN_END_SECONDS)
        self.assertEqual(process.wait(timeout=60), 0)
        return text

    def waiting_input(self, slave):
        attributes = termios.tcgetattr(slave)
        attributes[3] &= ~termios.ICANON
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        ready, _, _ = select.select([slave], [], [], 60)
        return os.read(slave, 16) if ready else b""


class KeyStop(OnTerminal):
    """A random run under a pseudo-terminal, stopped as a user stops it."""

    def test_key_ends_the_run_after_the_picture_and_stays_unread(self):
        process, master, slave, before = self.start()
        self.read_until(master, rb"Done writing")
        os.write(master, b"q")
        text = self.finish(process, master)
        written = self.generated(text.replace("\r\n", "\n"))
        self.assertGreaterEqual(written, 1)
        self.assertEqual(len([f for f in self.files() if f.endswith(".BMP")]), written)
        self.assertNotIn("q", text.split("Done writing")[-1], "the key is not echoed")
        self.assertEqual(termios.tcgetattr(slave), before)
        self.assertEqual(self.waiting_input(slave), b"q", "the key, left unread for the shell")

    def test_key_typed_before_the_run_stops_it_before_the_first_draw(self):
        process, master, slave, before = self.start(typed_ahead=b"k")
        text = self.finish(process, master)
        self.assertEqual(self.generated(text.replace("\r\n", "\n")), 0)
        self.assertNotIn("Thinking", text)
        self.assertEqual(self.waiting_input(slave), b"k", "the key, left unread for the shell")

    def test_ctrl_c_stops_like_a_key_and_a_second_ends_at_once(self):
        process, master, slave, before = self.start()
        self.read_until(master, rb"Each '\.' is 10% Complete:")
        os.write(master, b"\x03")
        text = self.finish(process, master)
        self.assertGreaterEqual(self.generated(text.replace("\r\n", "\n")), 1)
        self.assertEqual(termios.tcgetattr(slave), before)

        # The second Ctrl-C must not wait for the picture under way to finish.
        # 576 million pixels: seconds of work even for the fastest renderer.
        process, master, slave, before = self.start("/X24000,24000")
        text = self.read_until(master, rb"Each '\.' is 10% Complete:")
        self.press_ctrl_c_and_wait_until_taken(process, master, slave)
        self.assert_picture_unfinished(text)
        os.write(master, b"\x03")
        self.assertEqual(process.wait(timeout=60), -signal.SIGINT)
        self.assertEqual(termios.tcgetattr(slave), before)


if __name__ == "__main__":
    unittest.main()
