"""End-to-end tests of colouring: colour modes, named and GIMP palettes, the
Colouring text that --from reads back, and the raw counts as a .npy file.

Expected colours are computed here from the escape counts the .npy file and
the text matrix give, by the definitions of the modes.
"""
import math
import os
import struct
import subprocess
import unittest

import numpy
from PIL import Image

import ombrith_test
from keeping_test import text_of

OMBRITH = ombrith_test.OMBRITH
CODE = "UIESNULXLARA"
VIEW = ["/F" + CODE, "/B-1.5,2.5,1,-2", "/S0"]
CYCLE = 120
INSIDE = 128


def read_npy(path):
    """(shape, dtype, data bytes) of a version 1.0 .npy file, read by hand."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x93NUMPY\x01\x00", data[:8]
    (length,) = struct.unpack("<H", data[8:10])
    header = data[10:10 + length].decode("latin-1")
    assert (10 + length) % 64 == 0 and header.endswith("\n"), header
    fields = eval(header, {})  # a Python literal dict, as the format defines it
    return fields["shape"], fields["descr"], fields["fortran_order"], data[10 + length:]


def matrix_rows(path):
    """The rows of a text matrix, top row first (the file starts at the bottom)."""
    with open(path) as f:
        return [[int(v) for v in line.split()] for line in f.read().splitlines()][::-1]


def histogram_positions(counts):
    """p for each count 0 to 128 by the definition, every pixel a sample."""
    escaped = [c for c in counts if c < INSIDE]
    positions = []
    for n in range(INSIDE + 1):
        if n == INSIDE:
            positions.append(INSIDE)
        else:
            share = sum(1 for c in escaped if c <= n) / len(escaped)
            positions.append(math.floor(119 * share))
    return positions


def colour(palette, p, speed=1.0, offset=0.0):
    q = p * speed + offset
    i = math.floor(q)
    t = q - i
    a, b = palette[i % CYCLE], palette[(i + 1) % CYCLE]
    return tuple(math.floor((1 - t) * a[k] + t * b[k] + 0.5) for k in range(3))


def palette_of(path):
    with Image.open(path) as image:
        flat = image.getpalette()[:3 * CYCLE]
    return [tuple(flat[i:i + 3]) for i in range(0, 3 * CYCLE, 3)]


class Colouring(ombrith_test.InFolder):
    def ombrith(self, *args):
        return subprocess.run([OMBRITH, *args], cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)

    def run_ok(self, *args):
        done = self.ombrith(*args)
        self.assertEqual(done.returncode, 0, done.stderr)

    def pixels(self, name):
        with Image.open(self.path(name)) as image:
            return image.mode, list(image.convert("RGB").getdata())

    def test_rainbow_is_the_built_in_palette_byte_for_byte(self):
        for extra in ([], ["--png"]):
            self.run_ok(*VIEW, "/X64,48", "/Oplain", *extra)
            self.run_ok(*VIEW, "/X64,48", "/Onamed", "--palette", "rainbow", *extra)
            self.assertEqual(self.read("plain"), self.read("named"), extra)

    def test_blending_colours_needs_a_png_and_bad_values_write_nothing(self):
        for args, line in [
            (["--palette-offset", "0.5"], "needs --png"),
            (["--colour", "histogram", "--palette-speed", "2.5"], "needs --png"),
            (["--colour", "smooth"], "--colour smooth blends colours and needs --png"),
            (["--png", "--colour", "smoothly"], "--colour \"smoothly\""),
            (["--png", "--palette-speed", "-2"], "--palette-speed \"-2\""),
            (["--png", "--palette", "sunset"], "--palette \"sunset\""),
        ]:
            done = self.ombrith(*VIEW, "/X16,12", *args)
            self.assertEqual(done.returncode, 2, args)
            self.assertEqual(done.stdout, b"", args)
            self.assertEqual(len(done.stderr.decode().splitlines()), 1, done.stderr)
            self.assertIn(line, done.stderr.decode(), args)
            self.assertEqual(self.files(), [], args)

    def test_npy_holds_the_counts_of_the_matrix_and_of_the_sample_grid(self):
        self.run_ok(*VIEW, "/X53,37", "/M+", "/Omatrix")
        self.run_ok(*VIEW, "/X106,74", "/M+", "/Odouble")
        for args, shape, matrix in [
            (["/X53,37", "/Obitmap", "--npy", "counts.npy"], (37, 53), "matrix"),
            (["/X53,37", "--png", "/Opng", "--colour", "histogram", "--npy", "counts.npy"], (37, 53), "matrix"),
            (["/X53,37", "--png", "--aa", "2", "/Osmooth", "--npy", "counts.npy"], (74, 106), "double"),
        ]:
            self.run_ok(*VIEW, *args)
            read_shape, descr, fortran, data = read_npy(self.path("counts.npy"))
            self.assertEqual((read_shape, descr, fortran), (shape, "|u1", False), args)
            rows = matrix_rows(self.path(matrix))
            self.assertEqual(data, bytes(v for row in rows for v in row), args)
            numpy.testing.assert_array_equal(numpy.load(self.path("counts.npy")), numpy.array(rows), args)
            self.assertEqual([f for f in self.files() if ".part" in f], [])

    def test_npy_of_smooth_colouring_holds_positions_within_a_count_of_it(self):
        self.run_ok(*VIEW, "/X53,37", "--npy", "counts.npy", "/Obase.bmp")
        self.run_ok(*VIEW, "/X53,37", "--png", "--colour", "smooth", "--npy", "p.npy", "/Osmooth.png")
        counts = numpy.load(self.path("counts.npy"))
        positions = numpy.load(self.path("p.npy"))
        self.assertEqual((positions.dtype, positions.shape), (numpy.dtype("<f4"), (37, 53)))
        self.assertTrue(numpy.all(positions >= counts) and numpy.all(positions <= counts + 1.0))
        self.assertTrue(numpy.all(positions[counts == INSIDE] == INSIDE))
        self.assertGreater(len(numpy.unique(positions - counts)), 100, "fractions, not whole counts")
        # The picture is coloured by the positions (kept as doubles, stored here as floats).
        builtin = palette_of(self.path("base.bmp"))
        _mode, got = self.pixels("smooth.png")
        expected = [colour(builtin, float(p)) for p in positions.ravel()]
        self.assertLessEqual(max(abs(a - b) for g, e in zip(got, expected) for a, b in zip(g, e)), 2)

    def test_a_random_run_keeps_the_values_of_each_picture(self):
        self.run_ok("/N2", "--seed", "7", "/S0", "/X24,18", "--npy", "c.npy")
        codes = sorted(n[:-4] for n in self.files() if n.endswith(".BMP"))
        self.assertEqual(len(codes), 2)
        self.assertEqual(sorted(n for n in self.files() if "npy" in n), ["c.%s.npy" % c for c in codes])
        for code in codes:
            with Image.open(self.path(code + ".BMP")) as image:
                indices = numpy.array(image)
            numpy.testing.assert_array_equal(numpy.load(self.path("c.%s.npy" % code)) % CYCLE, indices)

    def test_counts_that_cannot_be_written_are_reported_and_the_picture_kept(self):
        done = self.ombrith(*VIEW, "/X20,15", "/S1", "/Opic.bmp", "--npy", "/dev/full")
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("Error: could not write /dev/full - No space left on device", done.stdout.decode())
        self.assertIn("pic.bmp", self.files())
        # A picture that cannot be written writes no counts either.
        os.mkdir(self.path("taken.bmp"))
        done = self.ombrith(*VIEW, "/X20,15", "/Otaken.bmp", "--npy", "c.npy")
        self.assertEqual([n for n in self.files() if n.startswith("c.npy")], [])

    def test_histogram_and_blended_pictures_follow_the_definitions(self):
        self.run_ok(*VIEW, "/X80,60", "--npy", "counts.npy", "/Obase")
        _shape, _descr, _fortran, counts = read_npy(self.path("counts.npy"))
        builtin = palette_of(self.path("base"))
        positions = histogram_positions(counts)
        cases = [
            (["--colour", "histogram"], "P", 1.0, 0.0, positions),
            (["--colour", "histogram", "--palette-speed", "3", "--palette-offset", "-7"], "P", 3.0, -7.0,
             positions),
            (["--png", "--colour", "histogram", "--palette-speed", "0.75", "--palette-offset", "30.25"], "RGB",
             0.75, 30.25, positions),
            (["--png", "--palette-offset", "0.5"], "RGB", 1.0, 0.5, list(range(INSIDE + 1))),
        ]
        for args, mode, speed, offset, p in cases:
            name = "x.png" if "--png" in args else "x.bmp"
            self.run_ok(*VIEW, "/X80,60", "/O" + name, *args)
            got_mode, got = self.pixels(name)
            self.assertEqual(got_mode, mode, args)
            expected = [colour(builtin, p[c], speed, offset) for c in counts]
            self.assertEqual(got, expected, args)

    def test_from_gives_the_same_pixels_and_the_comment_renders_them(self):
        env = dict(os.environ, PATH=os.path.dirname(OMBRITH) + os.pathsep + os.environ["PATH"])
        for args, text in [
            (["--colour", "histogram"], "histogram 1 0"),
            (["--palette-offset", "12.5", "--palette-speed", "0.3", "--palette", "dusk"], "cycle 0.3 12.5"),
            (["--colour", "histogram", "--aa", "2", "--palette-offset", "-1e-05"], "histogram 1 -1e-05"),
            (["--colour", "smooth", "--palette", "ember", "--palette-speed", "0.5"], "smooth 0.5 0"),
            (["--colour", "smooth", "--aa", "2"], "smooth 1 0"),
        ]:
            for name in self.files():
                os.remove(self.path(name))
            self.run_ok(*VIEW, "/X64,48", "--png", "/Ofind.png", *args)
            chunks = text_of(self.path("find.png"))
            self.assertEqual(chunks["Colouring"], text)
            self.run_ok("--from", "find.png", "/Oagain.png")
            self.assertEqual(self.pixels("again.png"), self.pixels("find.png"), args)
            subprocess.run(chunks["Comment"] + " /S0 /Ocomment.png", shell=True, cwd=self.folder, env=env,
                           check=True, timeout=120)
            self.assertEqual(self.pixels("comment.png"), self.pixels("find.png"), chunks["Comment"])
        # The default colouring writes no text: default pictures keep their bytes.
        self.run_ok(*VIEW, "/X16,12", "--png", "/Oplain.png")
        self.assertNotIn("Colouring", text_of(self.path("plain.png")))

    def test_a_bad_colouring_text_is_passed_over_with_a_warning(self):
        from keeping_test import rewritten
        self.run_ok(*VIEW, "/X32,24", "--png", "/Oplain.png")
        self.run_ok(*VIEW, "/X32,24", "--png", "/Ohist.png", "--colour", "histogram")
        rewritten(self.path("hist.png"), self.path("bad.png"), Colouring="histogram 0 0")
        done = self.ombrith("--from", "bad.png", "/Oagain.png")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("Colouring text \"histogram 0 0\"", done.stderr.decode())
        self.assertEqual(self.pixels("again.png"), self.pixels("plain.png"))

    def test_gimp_palettes_colour_through_the_colormap_option(self):
        with open(self.path("three.gpl"), "w") as f:
            f.write("GIMP Palette\nName: three\n#\n255 0 0 red\n0 255 0 green\n0 0 255 blue\n")
        self.run_ok(*VIEW, "/X40,30", "/C", "three.gpl", "--npy", "counts.npy", "/Ogpl.bmp")
        palette = palette_of(self.path("gpl.bmp"))
        self.assertEqual([palette[0], palette[20], palette[40], palette[100]],
                         [(255, 0, 0), (128, 128, 0), (0, 255, 0), (128, 0, 128)])
        _shape, _descr, _fortran, counts = read_npy(self.path("counts.npy"))
        self.assertEqual(self.pixels("gpl.bmp")[1], [palette[c % CYCLE] for c in counts])


if __name__ == "__main__":
    unittest.main()
