"""End-to-end tests of --from with hostile files, and of a render that never
lands on the picture it was started from.

The hostile PNGs are made here byte by byte (zlib and struct), so that a
header can ask for what no PNG writer would make.
"""
import os
import re
import struct
import subprocess
import unittest
import zlib

from PIL import Image

import ombrith_test

OMBRITH = ombrith_test.OMBRITH
CODE = "KJNXBNCBWHEQ"
FINE_TEXT = [("Map", CODE), ("View", "-5,5,5,-5")]
# Long enough that a hang fails the test instead of holding up the suite;
# a refusal takes a fraction of a second.
DEADLINE_SECONDS = 60
# One line of reason, however the file was made.
LONGEST_REFUSAL = 300


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, before=(), after=(), rows=None):
    """A palette PNG of width x height whose pixels are all 0, with tEXt
    chunks before and after its pixels; rows, when given, is how many rows of
    pixel data it really holds (fewer make a file a reader must not finish)."""
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    text = lambda pairs: b"".join(chunk(b"tEXt", k.encode() + b"\0" + v.encode()) for k, v in pairs)
    raw = bytes(1 + width) * (height if rows is None else rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", bytes(3)) + text(before)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + text(after) + chunk(b"IEND", b""))


class FromInput(ombrith_test.InFolder):
    def ombrith(self, *args):
        return subprocess.run([OMBRITH, *args], cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=DEADLINE_SECONDS)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)


class HostileFiles(FromInput):
    def test_each_is_refused_at_once_with_one_short_line_and_nothing_written(self):
        os.mkfifo(self.path("pipe.png"))
        os.symlink("pipe.png", self.path("link.png"))
        self.write("taller.png", png(4, 3, before=FINE_TEXT + [("Size", "4,30000")]))
        self.write("late.png", png(4, 3, after=FINE_TEXT + [("Size", "100000,100000")]))
        # A few hundred bytes that would start a render of ten gigapixels.
        self.write("tiny.png", png(100000, 100000, before=FINE_TEXT + [("Size", "100000,100000")], rows=1))
        # Twenty million rows in a few tens of kilobytes, but a Size of 64,48:
        # refused before a row is inflated.
        self.write("rows.png", png(1, 20000000, before=FINE_TEXT + [("Size", "64,48")]))
        cases = [
            ("pipe.png", "cannot be opened (Not a regular file)"),
            ("link.png", "cannot be opened (Not a regular file)"),
            ("taller.png", "is damaged: its Size text says 4,30000 but it holds 4 x 3 pixels"),
            ("late.png", "is damaged: its Size text says 100000,100000 but it holds 4 x 3 pixels"),
            ("tiny.png", "is too large: it holds 100000 x 100000 pixels, more than the 1073741824 this "
                         "program reads back"),
            ("rows.png", "is damaged: its Size text says 64,48 but it holds 1 x 20000000 pixels"),
        ]
        before = self.files()
        for name, reason in cases:
            with self.subTest(name):
                done = self.ombrith("--from", name, "/D2", "/X64,48")
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(done.stderr.decode(), "ombrith: --from %s: %s\n" % (name, reason))
                self.assertLess(len(done.stderr), LONGEST_REFUSAL)
                self.assertEqual(self.files(), before, "nothing written, no log")

    def test_a_size_that_agrees_with_the_header_is_rendered(self):
        self.write("agrees.png", png(4, 3, before=FINE_TEXT + [("Size", "4,3")]))
        done = self.ombrith("--from", "agrees.png", "/Oagain.png", "/S0")
        self.assertEqual(done.returncode, 0, done.stderr)
        with Image.open(self.path("again.png")) as again:
            self.assertEqual(again.size, (4, 3))


class SourceKept(FromInput):
    def run_ok(self, *args):
        done = self.ombrith(*args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode("latin-1")

    def test_a_random_find_named_like_its_source_gets_the_source_name_with_its_size(self):
        self.run_ok("--png", "/F" + CODE, "/X64,48", "/O%s.PNG" % CODE, "/S0")
        source = self.read(CODE + ".PNG")
        self.run_ok("--from", CODE + ".PNG", "/R+", "/N1", "--seed", "1", "/O%s.PNG" % CODE, "/S0")
        self.assertEqual(self.read(CODE + ".PNG"), source)
        finds = [name for name in self.files() if re.fullmatch(r"[A-Y]{12}\.64x48\.PNG", name)]
        self.assertEqual(len(finds), 1, self.files())
        with Image.open(self.path(finds[0])) as find:
            find.load()
            self.assertEqual((find.size, find.text["Seed"]), ((64, 48), "1"))

    def test_neither_info_file_nor_log_is_appended_to_the_source(self):
        # A picture may carry any name, that of an info file or of the log.
        self.run_ok("--png", "/F" + CODE, "/X64,48", "/Opicture", "/S0")
        for name in (CODE + ".TXT", "OmbrithLog.txt"):
            os.replace(self.path("picture"), self.path(name))
            source = self.read(name)
            out = self.run_ok("--from", name, "/I+", "/D1", "/S1")
            self.assertEqual(self.read(name), source, name)
            if name == "OmbrithLog.txt":
                self.assertIn("Error: could not open log file OmbrithLog.txt - it is the picture this run "
                              "started from\n", out)
            else:
                self.assertIn("Writing Info File...%s.64x48.TXT\n" % CODE, out)
                self.assertIn("Fractal Parameters: %s." % CODE, self.read(CODE + ".64x48.TXT").decode())
            os.replace(self.path(name), self.path("picture"))


class FramedFind(FromInput):
    run_ok = SourceKept.run_ok

    def test_a_framed_find_records_its_view_and_renders_it_again(self):
        out = self.run_ok("--png", "--frame", "auto", "/R+", "/N2", "--seed", "7", "/X96,64", "/I+", "/S1")
        finds = sorted(name for name in self.files() if re.fullmatch(r"[A-Y]{12}\.PNG", name))
        self.assertEqual(len(finds), 2, out)
        for name in finds:
            with Image.open(self.path(name)) as find:
                find.load()
                view, pixels = find.text["View"], find.tobytes()
                float(find.text["Lyapunov"])
            left, right, top, bottom = (float(v) for v in view.split(","))
            self.assertNotEqual((left, right, top, bottom), (-5, 5, 5, -5), name)
            # Square pixels: the view has the picture's 96:64.
            self.assertAlmostEqual((right - left) / (top - bottom), 1.5, delta=0.01)
            info = self.read(name[:-3] + "TXT").decode()
            self.assertIn("Left = %g\nRight = %g\nTop = %g\nBottom = %g\n" % (left, right, top, bottom), info)
            self.run_ok("--from", name, "/Oagain.png", "/S0")
            with Image.open(self.path("again.png")) as again:
                again.load()
                self.assertEqual((again.text["View"], again.tobytes()), (view, pixels), name)

    def test_a_map_with_no_slow_region_keeps_the_view(self):
        # x' = 1.2 + 1.2 x*x, y' = 0: every pixel escapes within a few steps.
        # Its Jacobian at the origin is zero, so its exponent is -inf.
        self.run_ok("--png", "--frame", "auto", "/FYMYMMMMMMMMM", "/X64,48", "/B-3,4,2,-1", "/S0")
        with Image.open(self.path("YMYMMMMMMMMM.PNG")) as kept:
            self.assertEqual((kept.text["View"], kept.text["Lyapunov"]), ("-3,4,2,-1", "-inf"))


if __name__ == "__main__":
    unittest.main()
