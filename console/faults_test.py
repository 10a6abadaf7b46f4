"""Faults from outside, end to end: outputs that cannot be written, a full
disk, a file size limit, a log that cannot be kept, colormaps that are not
colormaps.

For each: the message the user sees, what is on disk afterwards, and that the
summary counts exactly the pictures really written. CI runs as root, for whom
permission bits stop nothing, so the faults come from a path that is a folder,
/dev/full (never removed, only written to or linked to) and tmpfs mounts that
the tests make themselves (skipped, with the reason, where mounting is not
allowed).
"""
import os
import re
import resource
import shutil
import stat
import subprocess
import unittest

from PIL import Image

from ombrith_test import OMBRITH, InFolder

GENERATED = re.compile(r"\nProgram generated (\d+) fractal\(s\)\n")
PICTURE_BYTES = 308278  # a 640 x 480 bitmap


class Faults(InFolder):
    def run_in(self, folder, *args, limits=None):
        done = subprocess.run([OMBRITH, *args], cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300, preexec_fn=limits)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode("latin-1")

    def count(self, text):
        """The summary's count, wherever in the output the summary stands."""
        found = GENERATED.findall(text)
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
            out = self.run_in(self.folder, "/FYYY", "/X64,48", *args)
            self.assertIn(message, out, args)
            self.assertNotIn("Done writing", out, args)
            self.assertEqual(self.count(out), 0, args)
            self.assertEqual(self.files(), ["OmbrithLog.txt", "pic.bmp"], args)
            self.assertEqual(os.listdir(self.path("pic.bmp")), [], args)

    def test_file_size_limit_fails_the_picture_like_a_full_disk(self):
        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000))

        out = self.run_in(self.folder, "/FYYY", limits=limit_file_size)
        self.assertIn("Error: could not write YYYMMMMMMMMM.BMP - File too large\n", out)
        self.assertEqual(self.count(out), 0)
        self.assertEqual(self.files(), ["OmbrithLog.txt"])

    def test_read_only_folder_writes_nothing_and_the_run_gives_up(self):
        folder = self.mount_tmpfs("readonly", "ro,size=64k")
        out = self.run_in(folder, "/N2", "/X16,12", "/D1", "/I+", "/S1")
        self.assertIn("Error: could not open log file OmbrithLog.txt - Read-only file system\n", out)
        failures = re.findall(r"Error: could not write (\S+) - Read-only file system\n", out)
        # Each picture's info file and bitmap, ten pictures in a row.
        self.assertEqual(len(failures), 20, out)
        self.assertIn("Error: too many pictures in a row could not be written - stopping\n", out)
        self.assertEqual(self.count(out), 0)
        self.assertEqual(os.listdir(folder), [])

    def test_full_disk_keeps_only_whole_pictures_and_counts_them(self):
        # Room for one 640 x 480 bitmap and a little more: the next pictures
        # run out of space part way.
        folder = self.mount_tmpfs("small", "size=400k")
        out = self.run_in(folder, "/N3", "/I+", "/S1")
        failed = re.findall(r"Error: could not write (\S+) - No space left on device\n", out)
        self.assertTrue(failed, out)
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
            out = self.run_in(self.folder, "/FKJNXBNCBWHEQ", "/X64,48", "/I+", "/O" + output)
            self.assertIn("Writing Info File...KJNXBNCBWHEQ.TXT\n", out, output)
            self.assertIn(message, out, output)
            self.assertEqual(self.count(out), 0, output)
            self.assertEqual(self.read("KJNXBNCBWHEQ.TXT"), before, output)

    @unittest.skipIf(os.environ.get("SANITIZE"), "a sanitizer's shadow memory needs more address space than the limit")
    def test_picture_too_wide_for_memory_is_reported_and_the_run_goes_on(self):
        def limit_memory():
            resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))

        for args in (["/X1000000000,2", "/M+"], ["/X2147483647,1", "/M+"], ["/X300000000,1"]):
            out = self.run_in(self.folder, "/FYYY", "/I+", *args, limits=limit_memory)
            self.assertRegex(out, r"Error: could not write YYYMMMMMMMMM\.(MAT|BMP) - Cannot allocate memory\n")
            self.assertEqual(self.count(out), 0, args)
            self.assertEqual(self.files(), ["OmbrithLog.txt"], args)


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
