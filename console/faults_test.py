"""Faults from outside, end to end: outputs that cannot be written, a full
disk, a file size limit, a log that cannot be kept, colormaps that are not
colormaps.

For each: the message the user sees, what is on disk afterwards, that the
summary counts exactly the pictures really written and the files that were
not, and the exit status (1 when a file could not be written). CI runs as root, for whom
permission bits stop nothing, so the faults come from a path that is a folder,
/dev/full (never removed, only written to or linked to) and tmpfs mounts that
the tests make themselves (skipped, with the reason, where mounting is not
allowed).
"""
import os
import re
import resource
import shutil
import signal
import socket
import stat
import subprocess
import time
import unittest

from PIL import Image

from ombrith_test import OMBRITH, InFolder

GENERATED = re.compile(r"\nProgram generated (\d+) fractal\(s\)\n")
NOT_WRITTEN = re.compile(r"\nProgram generated \d+ fractal\(s\)\nProgram could not write (\d+) file\(s\)\n"
                         r"Average Speed: ")
PICTURE_BYTES = 308278  # a 640 x 480 bitmap


class Faults(InFolder):
    def run_in(self, folder, *args, limits=None, status=0):
        done = subprocess.run([OMBRITH, *args], cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300, preexec_fn=limits)
        self.assertEqual(done.returncode, status, done.stderr)
        return done.stdout.decode("latin-1")

    def count(self, text):
        """The summary's count, wherever in the output the summary stands."""
        found = GENERATED.findall(text)
        self.assertEqual(len(found), 1, text)
        return int(found[0])

    def not_written(self, text):
        """The summary's count of files not written: its line stands between
        the pictures' count and the average speed."""
        found = NOT_WRITTEN.findall(text)
        self.assertEqual(len(found), 1, text)
        return int(found[0])

    def builtin_palette(self):
        folder = self.path("builtin")
        os.mkdir(folder)
        self.run_in(folder, "/FYYY", "/X8,8")
        with open(os.path.join(folder, "YYYMMMMMMMMM.BMP"), "rb") as f:
            return f.read()[54:1078]

    def mount_tmpfs(self, name, options):
        if os.geteuid() != 0:
            self.skipTest("mounting a tmpfs needs root")
        point = self.path(name)
        os.mkdir(point)
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", point],
                              capture_output=True, text=True)
        if done.returncode != 0:
            self.skipTest("cannot mount a tmpfs here: " + done.stderr.strip())
        self.addCleanup(subprocess.run, ["umount", point], check=True)
        return point

    def tearDown(self):
        mode = os.stat("/dev/full").st_mode
        self.assertTrue(stat.S_ISCHR(mode), "/dev/full must stay the device")


class OutputThatCannotBeWritten(Faults):
    def test_folder_or_full_device_as_output_is_reported_and_not_counted(self):
        os.mkdir(self.path("pic.bmp"))
        cases = [
            (["/Opic.bmp"], "Error: could not write pic.bmp - Is a directory\n"),
            (["/Opic.bmp", "/M+"], "Error: could not write pic.bmp - Is a directory\n"),
            (["/O/dev/full"], "Error: could not write /dev/full - No space left on device\n"),
            (["/O/dev/full", "/M+"], "Error: could not write /dev/full - No space left on device\n"),
        ]
        for args, message in cases:
            out = self.run_in(self.folder, "/FYYY", "/X64,48", *args, status=1)
            self.assertIn(message, out, args)
            self.assertNotIn("Done writing", out, args)
            self.assertEqual(self.count(out), 0, args)
            self.assertEqual(self.not_written(out), 1, args)
            self.assertEqual(self.files(), ["OmbrithLog.txt", "pic.bmp"], args)
            self.assertEqual(os.listdir(self.path("pic.bmp")), [], args)

    def test_file_size_limit_fails_the_picture_like_a_full_disk(self):
        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000))

        out = self.run_in(self.folder, "/FYYY", limits=limit_file_size, status=1)
        self.assertIn("Error: could not write YYYMMMMMMMMM.BMP - File too large\n", out)
        self.assertEqual(self.count(out), 0)
        self.assertEqual(self.not_written(out), 1)
        self.assertEqual(self.files(), ["OmbrithLog.txt"])

    def test_read_only_folder_writes_nothing_and_the_run_gives_up(self):
        folder = self.mount_tmpfs("readonly", "ro,size=64k")
        out = self.run_in(folder, "/N2", "/X16,12", "/D1", "/I+", "/S1", status=1)
        self.assertIn("Error: could not open log file OmbrithLog.txt - Read-only file system\n", out)
        failures = re.findall(r"Error: could not write (\S+) - Read-only file system\n", out)
        # Each picture's info file and bitmap, ten pictures in a row.
        self.assertEqual(len(failures), 20, out)
        self.assertEqual(self.not_written(out), 20)
        self.assertIn("Error: too many pictures in a row could not be written - stopping\n", out)
        self.assertEqual(self.count(out), 0)
        self.assertEqual(os.listdir(folder), [])

    def test_full_disk_keeps_only_whole_pictures_and_counts_them(self):
        # Room for one 640 x 480 bitmap and a little more: the next pictures
        # run out of space part way.
        folder = self.mount_tmpfs("small", "size=400k")
        out = self.run_in(folder, "/N3", "/I+", "/S1", status=1)
        failed = re.findall(r"Error: could not write (\S+) - No space left on device\n", out)
        self.assertTrue(failed, out)
        self.assertEqual(self.not_written(out), len(failed))
        for name in failed:
            self.assertFalse(os.path.exists(os.path.join(folder, name)), name)
        pictures = [f for f in os.listdir(folder) if f.endswith(".BMP")]
        self.assertEqual(self.count(out), len(pictures))
        self.assertGreaterEqual(len(pictures), 1)
        for name in pictures:
            path = os.path.join(folder, name)
            self.assertEqual(os.path.getsize(path), PICTURE_BYTES, name)
            with Image.open(path) as image:
                image.load()
            self.assertIn("Done writing..." + name + "\n", out)
        # An info block describes a picture on disk, or none at all.
        infos = [f for f in os.listdir(folder) if f.endswith(".TXT")]
        self.assertEqual(sorted(f[:-3] for f in infos), sorted(f[:-3] for f in pictures))

    def test_info_block_of_a_failed_picture_is_cut_from_an_existing_info_file(self):
        out = self.run_in(self.folder, "/FKJNXBNCBWHEQ", "/X64,48", "/I+")
        self.assertEqual(self.count(out), 1)
        before = self.read("KJNXBNCBWHEQ.TXT")
        self.assertEqual(before.count(b"Ombrith Info File Created"), 1)
        # Before the picture is opened, and part way through writing it.
        cases = [
            ("missing/pic", "Error: could not write missing/pic - No such file or directory\n"),
            ("/dev/full", "Error: could not write /dev/full - No space left on device\n"),
        ]
        for output, message in cases:
            out = self.run_in(self.folder, "/FKJNXBNCBWHEQ", "/X64,48", "/I+", "/O" + output, status=1)
            self.assertIn("Writing Info File...KJNXBNCBWHEQ.TXT\n", out, output)
            self.assertIn(message, out, output)
            self.assertEqual(self.count(out), 0, output)
            self.assertEqual(self.read("KJNXBNCBWHEQ.TXT"), before, output)

    @unittest.skipIf(os.environ.get("SANITIZE"), "a sanitizer's shadow memory needs more address space than the limit")
    def test_picture_too_wide_for_memory_is_reported_and_the_run_goes_on(self):
        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))

        for args in (["/X1000000000,2", "/M+"], ["/X2147483647,1", "/M+"], ["/X300000000,1"]):
            out = self.run_in(self.folder, "/FYYY", "/I+", *args, limits=limit_memory, status=1)
            self.assertRegex(out, r"Error: could not write YYYMMMMMMMMM\.(MAT|BMP) - Cannot allocate memory\n")
            self.assertEqual(self.count(out), 0, args)
            self.assertEqual(self.files(), ["OmbrithLog.txt"], args)


class SummaryOfFailures(Faults):
    def test_raw_values_on_a_full_disk_say_so_and_fail_the_run(self):
        out = self.run_in(self.folder, "/FYYY", "/X16,12", "--npy", "/dev/full", status=1)
        self.assertIn("Error: could not write /dev/full - No space left on device\n", out)
        self.assertIn("Done writing...YYYMMMMMMMMM.BMP\n", out)
        self.assertEqual(self.count(out), 1)
        self.assertEqual(self.not_written(out), 1)

    def test_a_run_without_failures_keeps_its_summary_and_status_0(self):
        out = self.run_in(self.folder, "/FYYY", "/X16,12", "/I+", "--npy", "v.npy")
        self.assertNotIn("could not write", out)
        self.assertEqual(self.generated(out), 1)  # the summary exactly as it always was


def wait_for(condition, what, seconds=120):
    """Polls condition until it holds, failing after a generous deadline."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("waited %d s for %s" % (seconds, what))
        time.sleep(0.01)


class OlderFilesSurvive(Faults):
    """A file of the name asked for stays as it was until a new one is whole."""

    def parts(self, folder=None):
        return [f for f in os.listdir(folder or self.folder) if ".part-" in f]

    def test_a_failed_write_leaves_each_older_file_as_it_was(self):
        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (50000, 50000))

        # (options, a size whose files the limit stops, the files it stops)
        cases = [
            (["/Opic.bmp"], "/X1000,1000", ["pic.bmp"]),
            (["/Opic.png", "--png"], "/X1000,1000", ["pic.png"]),
            (["/Opic.mat", "/M+"], "/X1000,1000", ["pic.mat"]),
            # A PNG of at most 100 x 75 x 3 bytes, raw values of 400 x 300.
            (["/Opic.png", "--png", "--aa", "4", "--npy", "v.npy"], "/X100,75", ["v.npy"]),
        ]
        for args, size, names in cases:
            with self.subTest(args):
                self.run_in(self.folder, "/FUIESNULXLARA", "/X32,24", *args)
                before = {name: self.read(name) for name in names}
                out = self.run_in(self.folder, "/FUIESNULXLARA", size, *args, limits=limit_file_size, status=1)
                self.assertEqual(len(re.findall(r"Error: could not write \S+ - File too large\n", out)),
                                 len(names), out)
                self.assertEqual(self.not_written(out), len(names))
                for name in names:
                    self.assertEqual(self.read(name), before[name], name)
                self.assertEqual(self.parts(), [])

    def test_a_kill_during_a_picture_leaves_the_older_one_whole(self):
        self.run_in(self.folder, "/FYYY", "/X64,48", "/Opic.bmp")
        before = self.read("pic.bmp")
        # 256 million pixels: seconds of work even for the fastest renderer.
        process = subprocess.Popen([OMBRITH, "/FYYY", "/X16000,16000", "/Opic.bmp", "/S0"], cwd=self.folder,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        wait_for(lambda: self.parts() and os.path.getsize(self.path(self.parts()[0])) > 0, "the picture's rows")
        process.kill()
        self.assertEqual(process.wait(timeout=60), -signal.SIGKILL)
        self.assertEqual(self.read("pic.bmp"), before)

    def test_of_two_runs_writing_one_name_each_leaves_a_whole_picture(self):
        slow = subprocess.Popen([OMBRITH, "/FYYY", "/X6000,6000", "/Opic.bmp", "/S0"], cwd=self.folder,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        self.addCleanup(slow.wait)
        self.addCleanup(slow.kill)
        wait_for(lambda: self.parts(), "the slow run's file")
        slow.send_signal(signal.SIGSTOP)
        self.assertIsNone(slow.poll())
        self.assertTrue(self.parts(), "the slow run finished before it was stopped: the test needs a larger picture")
        # The quick run finishes while the slow one is half way, and the name
        # holds its picture whole; then the slow one's, whole.
        self.run_in(self.folder, "/FYYY", "/X64,48", "/Opic.bmp", "/S0")
        with Image.open(self.path("pic.bmp")) as picture:
            picture.load()
            self.assertEqual(picture.size, (64, 48))
        slow.send_signal(signal.SIGCONT)
        self.assertEqual(slow.wait(timeout=300), 0)
        with Image.open(self.path("pic.bmp")) as picture:
            self.assertEqual(picture.size, (6000, 6000))
        self.assertEqual(os.path.getsize(self.path("pic.bmp")), 1078 + 6000 * 6000)
        self.assertEqual(self.parts(), [])

    def test_a_find_below_the_score_leaves_the_file_of_its_name(self):
        # The seed's finds come in the same order at any size: small renders
        # of the same codes as the earlier large ones.
        scores_folder = self.path("scores")
        os.mkdir(scores_folder)
        out = self.run_in(scores_folder, "--png", "--seed", "7", "/N6", "/X16,12", "/S1")
        order = re.findall(r"Writing\.\.\.(\S+)\n", out)
        scores = {}
        for name in order:
            with Image.open(os.path.join(scores_folder, name)) as image:
                scores[name] = float(image.text["Score"])
        best = max(scores.values())
        self.run_in(self.folder, "--png", "--seed", "7", "/N6", "/X64,48", "/S0")
        earlier = {name: self.read(name) for name in scores}
        out = self.run_in(self.folder, "--png", "--seed", "7", "/N1", "/X16,12", "/S1", "--min-score", str(best))
        dropped = out.count(": picture not kept\n")
        self.assertGreater(dropped, 0, "the first find of the seed is its best: no find to drop")
        kept = re.findall(r"Done writing\.\.\.(\S+)\n", out)
        self.assertEqual(len(kept), 1)
        for name in scores:
            if name not in kept:
                self.assertEqual(self.read(name), earlier[name], name)
        self.assertEqual(self.parts(), [])
        # How many were tried and kept shows as the run goes.
        tallies = re.findall(r"Finds kept: (\d+) of (\d+) scored\n", out)
        self.assertEqual(tallies, [("0", str(n)) for n in range(1, dropped + 1)] + [("1", str(dropped + 1))])


class NothingReplacedThatIsNotARegularFile(Faults):
    """Each output written to a pipe, a socket, a device or a link: none is
    replaced, and a link is followed."""

    def writers(self):
        self.run_in(self.folder, "--png", "/FUIESNULXLARA", "/X64,48", "/Ostart.png", "/S0")
        start = self.path("start.png")
        picture = ["/FUIESNULXLARA", "/X16,12", "/S1"]
        return [
            ("bitmap", ".bmp", lambda name: [*picture, "/O" + name]),
            ("png", ".png", lambda name: [*picture, "--png", "/O" + name]),
            ("matrix", ".mat", lambda name: [*picture, "/M+", "/O" + name]),
            ("npy", ".npy", lambda name: [*picture, "/Opic.bmp", "--npy", name]),
            ("video", ".mp4", lambda name: ["--from", start, "--video", name, "--zoom-to", "0,0,1", "--seconds",
                                            "0.1", "--fps", "10", "/S0"]),
        ]

    def test_no_writer_replaces_a_pipe_a_socket_a_device_or_a_link(self):
        root = os.geteuid() == 0
        for writer, extension, args in self.writers():
            folder = self.path(writer)
            os.mkdir(folder)
            name = lambda kind: kind + extension  # noqa: E731
            os.mkfifo(os.path.join(folder, name("fifo")))
            bound = socket.socket(socket.AF_UNIX)
            self.addCleanup(bound.close)
            bound.bind(os.path.join(folder, name("socket")))
            with open(os.path.join(folder, "old" + extension), "w") as f:
                f.write("the file behind the link")
            os.symlink(name("fifo"), os.path.join(folder, name("to-fifo")))
            os.symlink("old" + extension, os.path.join(folder, name("to-file")))
            os.symlink("made" + extension, os.path.join(folder, name("dangling")))
            # (name, what stays there, exit status, the file behind a link)
            cases = [
                (name("fifo"), stat.S_ISFIFO, 1, None),
                (name("socket"), stat.S_ISSOCK, 1, None),
                (name("to-fifo"), stat.S_ISLNK, 1, name("fifo")),
                (name("to-file"), stat.S_ISLNK, 0, "old" + extension),
                (name("dangling"), stat.S_ISLNK, 0, "made" + extension),
            ]
            if root:
                os.mknod(os.path.join(folder, name("device")), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
                # A video seeks back into its file: written only to a regular one.
                cases.append((name("device"), stat.S_ISCHR, 1 if writer == "video" else 0, None))
            for target, kind, status, behind in cases:
                with self.subTest(writer=writer, target=target):
                    done = subprocess.run([OMBRITH, *args(target)], cwd=folder, stdin=subprocess.DEVNULL,
                                          capture_output=True, timeout=300)
                    self.assertEqual(done.returncode, status, done.stdout + done.stderr)
                    path = os.path.join(folder, target)
                    self.assertTrue(kind(os.lstat(path).st_mode), "must stay what it was")
                    if status == 1:
                        self.assertIn(b"could not write " + target.encode(), done.stdout + done.stderr)
                    if behind is not None:
                        behind_path = os.path.join(folder, behind)
                        if behind.startswith("fifo"):
                            self.assertTrue(stat.S_ISFIFO(os.lstat(behind_path).st_mode))
                        else:
                            self.assertTrue(stat.S_ISREG(os.lstat(behind_path).st_mode))
                            with open(behind_path, "rb") as f:
                                self.assertNotEqual(f.read(), b"the file behind the link")
                    self.assertEqual([f for f in os.listdir(folder) if ".part" in f], [])
            if not root:
                print("\nnote: no device of the test's own without root (mknod): those cases passed over")


class LogThatCannotBeKept(Faults):
    def test_log_faults_are_reported_and_the_picture_still_made(self):
        cases = [
            ("folder", "Error: could not open log file OmbrithLog.txt - Is a directory\n"),
            ("full device", "Error: could not write log file OmbrithLog.txt - No space left on device\n"),
        ]
        for kind, message in cases:
            folder = self.path(kind.replace(" ", "_"))
            os.mkdir(folder)
            log = os.path.join(folder, "OmbrithLog.txt")
            if kind == "folder":
                os.mkdir(log)
            else:
                os.symlink("/dev/full", log)
            out = self.run_in(folder, "/FYYY", "/X8,8", "/D1")
            self.assertIn(message, out, kind)
            self.assertEqual(self.count(out), 1, kind)
            self.assertTrue(os.path.exists(os.path.join(folder, "YYYMMMMMMMMM.BMP")), kind)
            # Without a log asked for, nothing is lost and nothing is said.
            quiet = self.run_in(folder, "/FYYY", "/X8,8", "/D0")
            self.assertNotIn("log file", quiet, kind)


class ColormapsThatAreNotColormaps(Faults):
    def palette_of_run(self, colormap):
        out = self.run_in(self.folder, "/FYYY", "/X8,8", "/C", colormap)
        self.assertEqual(self.count(out), 1, colormap)
        with open(self.path("YYYMMMMMMMMM.BMP"), "rb") as f:
            data = f.read()
        self.assertEqual(len(data), 1078 + 8 * 8, colormap)
        return out, data[54:1078]

    def test_unreadable_or_empty_colormaps_fall_back_to_the_builtin_palette(self):
        os.mkdir(self.path("folder.map"))
        open(self.path("empty.map"), "wb").close()
        cases = [
            ("folder.map", "Error: could not read colormap folder.map - Is a directory"
                           " - using default colormap\n"),
            ("empty.map", "Error: no colours in colormap empty.map - using default colormap\n"),
        ]
        builtin = self.builtin_palette()
        for name, message in cases:
            out, palette = self.palette_of_run(name)
            self.assertIn(message, out)
            self.assertEqual(palette, builtin, name)

    def test_binary_and_endless_colormaps_give_a_whole_picture(self):
        shutil.copy(OMBRITH, self.path("binary.map"))
        with open(self.path("endless.map"), "w") as f:
            f.write("1234567 300 -1 " * 700000)  # 10 MB in one line, no line end
        for name in ("binary.map", "endless.map"):
            out, palette = self.palette_of_run(name)
            self.assertNotIn("Error", out, name)
            self.assertTrue(all(palette[i + 3] == 0 for i in range(0, 1024, 4)), name)
        # The first 255 characters are the first colour read, in entry 119.
        red, green, blue = (int(n) % 256 for n in "1234567 300 -1".split())
        self.assertEqual(palette[4 * 119:4 * 119 + 3], bytes([blue, green, red]))


if __name__ == "__main__":
    unittest.main()
