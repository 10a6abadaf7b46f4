"""End-to-end tests of --tiles: the poster's tiles against the plain render.

The top level must be the plain --png render of the same size, cut into tiles
with their border; every level below is computed here from the top by the rule
docs/guide.md states (2 x 2 means in linear light, the pixels that exist at an
odd edge), so every tile of every level is checked, edges and borders
included. The descriptor is read by a small reader of its own, and the file
layout compared with libvips's dzsave of the same picture where vips is
installed.
"""
import math
import os
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import numpy
from PIL import Image

OMBRITH = os.environ["OMBRITH"]
CODE = "UIESNULXLARA"
VIEW = "/B-1.5,2.5,1,-2"
DEEP_ZOOM = "{http://schemas.microsoft.com/deepzoom/2008}"


def linear_of_srgb(value):
    c = value / 255.0
    return c / 12.92 if c <= 0.04045 else math.pow((c + 0.055) / 1.055, 2.4)


LIGHT = numpy.array([linear_of_srgb(v) for v in range(256)])


def srgb_of_linear(light):
    c = 12.92 * light if light <= 0.0031308 else 1.055 * math.pow(light, 1.0 / 2.4) - 0.055
    if not c >= 0.0:
        return 0
    return int(min(math.floor(c * 255.0 + 0.5), 255.0))


def halved(level):
    """The level below: each pixel the mean in linear light of the 2 x 2 it
    covers, of those that exist at an odd edge, added left to right and top
    to bottom, then encoded as sRGB."""
    height, width, _ = level.shape
    light = LIGHT[level]
    out_h, out_w = (height + 1) // 2, (width + 1) // 2
    sums = numpy.zeros((out_h, out_w, 3))
    counts = numpy.zeros((out_h, out_w, 1))
    for dy in (0, 1):
        for dx in (0, 1):
            part = light[dy::2, dx::2]
            sums[:part.shape[0], :part.shape[1]] += part
            counts[:part.shape[0], :part.shape[1]] += 1
    means = sums / counts
    encode = {value: srgb_of_linear(value) for value in numpy.unique(means)}
    return numpy.vectorize(encode.__getitem__, otypes=[numpy.uint8])(means)


def read_descriptor(path):
    """The Deep Zoom descriptor's format, overlap, tile size, width, height."""
    root = ElementTree.parse(path).getroot()
    assert root.tag == DEEP_ZOOM + "Image", root.tag
    size = root.find(DEEP_ZOOM + "Size")
    return (root.get("Format"), int(root.get("Overlap")), int(root.get("TileSize")),
            int(size.get("Width")), int(size.get("Height")))


def layout(folder):
    """Each tile's path under a NAME_files folder and its size."""
    tiles = {}
    for level in os.listdir(folder):
        if not os.path.isdir(os.path.join(folder, level)):
            continue  # dzsave's own notes
        for name in os.listdir(os.path.join(folder, level)):
            with Image.open(os.path.join(folder, level, name)) as tile:
                tiles[(level, os.path.splitext(name)[0])] = tile.size
    return tiles


class TilesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ombrith_tiles_")
        self.addCleanup(shutil.rmtree, self.folder)

    def ombrith(self, *args, env=None):
        return subprocess.run([OMBRITH, *args], cwd=self.folder, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=600, env=env)

    def render(self, *args):
        done = self.ombrith(*args)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_every_tile_is_the_plain_render_and_its_halvings(self):
        cases = [
            # size, options, tile size: palette tiles at the top, odd sizes
            # with smoothing and smooth colouring, a histogram, one tile.
            ((600, 450), [], 64),
            ((301, 157), ["--aa", "2", "--colour", "smooth"], 50),
            ((257, 255), ["--colour", "histogram", "--palette", "ember"], 254),
            ((40, 3), [], 16),
            # split below the top, its rows of tiles at odd rows: levels
            # above it halved from tiles read back
            ((1000, 700), [], 17),
            # an even tile size, odd sides: the split level's cores halved into the
            # level above as they are made
            ((999, 701), [], 18),
        ]
        for (width, height), options, tile_size in cases:
            with self.subTest(size=(width, height), options=options):
                size = "/X%d,%d" % (width, height)
                plain = os.path.join(self.folder, "plain")
                self.render("/F" + CODE, VIEW, size, "--png", "/O" + plain + ".png", "/S0", *options)
                out = os.path.join(self.folder, "poster%d" % width)
                self.render("/F" + CODE, VIEW, size, "--tiles", out, "--tile-size", str(tile_size), "/S0", *options)
                with Image.open(plain + ".png") as picture:
                    level = numpy.asarray(picture.convert("RGB"))
                fmt, overlap, tiles, w, h = read_descriptor(os.path.join(out, CODE + ".dzi"))
                self.assertEqual((fmt, overlap, tiles, w, h), ("png", 1, tile_size, width, height))
                top = math.ceil(math.log2(max(width, height)))
                files = os.path.join(out, CODE + "_files")
                self.assertEqual(sorted(os.listdir(files), key=int), [str(l) for l in range(top + 1)])
                for lvl in range(top, -1, -1):
                    lh, lw, _ = level.shape
                    self.assertEqual((lw, lh), (math.ceil(width / 2 ** (top - lvl)), math.ceil(height / 2 ** (top - lvl))))
                    columns, rows = math.ceil(lw / tile_size), math.ceil(lh / tile_size)
                    self.assertEqual(len(os.listdir(os.path.join(files, str(lvl)))), columns * rows)
                    for r in range(rows):
                        for c in range(columns):
                            x0, y0 = max(c * tile_size - 1, 0), max(r * tile_size - 1, 0)
                            x1, y1 = min((c + 1) * tile_size + 1, lw), min((r + 1) * tile_size + 1, lh)
                            with Image.open(os.path.join(files, str(lvl), "%d_%d.png" % (c, r))) as tile:
                                if lvl == top and not options:
                                    self.assertEqual(tile.mode, "P")  # palette colours stay 8-bit
                                pixels = numpy.asarray(tile.convert("RGB"))
                            self.assertTrue(numpy.array_equal(pixels, level[y0:y1, x0:x1]),
                                            "level %d tile %d_%d" % (lvl, c, r))
                    level = halved(level)
                with open(os.path.join(out, "index.html"), encoding="utf-8") as page:
                    self.assertIn(CODE, page.read())

    def test_layout_matches_libvips_dzsave(self):
        if shutil.which("vips") is None:
            self.skipTest("libvips-tools is not installed")
        for (width, height), tile_size in (((700, 300), 254), ((129, 64), 32)):
            with self.subTest(size=(width, height), tile_size=tile_size):
                size = "/X%d,%d" % (width, height)
                self.render("/F" + CODE, VIEW, size, "--png", "/Oplain.png", "/S0")
                out = os.path.join(self.folder, "ours%d" % width)
                self.render("/F" + CODE, VIEW, size, "--tiles", out, "--tile-size", str(tile_size), "/S0")
                theirs = os.path.join(self.folder, "vips%d" % width)
                subprocess.run(["vips", "dzsave", "plain.png", theirs, "--tile-size", str(tile_size), "--overlap",
                                "1", "--suffix", ".png"], cwd=self.folder, check=True, capture_output=True)
                self.assertEqual(layout(os.path.join(out, CODE + "_files")), layout(theirs + "_files"))
                ours = read_descriptor(os.path.join(out, CODE + ".dzi"))
                self.assertEqual(ours[1:], read_descriptor(theirs + ".dzi")[1:])

    def test_jpeg_tiles_are_close_to_the_picture(self):
        self.render("/F" + CODE, VIEW, "/X300,200", "--png", "/Oplain.png", "/S0")
        self.render("/F" + CODE, VIEW, "/X300,200", "--tiles", "jpg", "--tile-format", "jpg", "/S0")
        self.assertEqual(read_descriptor(os.path.join(self.folder, "jpg", CODE + ".dzi"))[0], "jpg")
        with Image.open(os.path.join(self.folder, "plain.png")) as picture:
            plain = numpy.asarray(picture.convert("RGB"), dtype=float)
        with Image.open(os.path.join(self.folder, "jpg", CODE + "_files", "9", "1_0.jpg")) as tile:
            self.assertEqual(tile.format, "JPEG")
            pixels = numpy.asarray(tile.convert("RGB"), dtype=float)
        error = numpy.mean((pixels - plain[0:200, 253:300]) ** 2)
        self.assertGreater(10 * math.log10(255 ** 2 / error), 25)

    def test_page_of_a_find_shows_its_score_only_at_its_view(self):
        self.render("/F" + CODE, VIEW, "/X160,120", "--png", "/Ofind.png")
        with Image.open(os.path.join(self.folder, "find.png")) as find:
            score = find.text["Score"]
        cases = [([], "%.2f (the find at 160 \u00d7 120)" % float(score)),
                 (["/B-1,2,1,-2"], None)]
        for extra, shown in cases:
            with self.subTest(extra=extra):
                shutil.rmtree(os.path.join(self.folder, "poster"), ignore_errors=True)
                self.render("--from", "find.png", "/X320,240", *extra, "--tiles", "poster")
                with open(os.path.join(self.folder, "poster", "index.html"), encoding="utf-8") as page:
                    text = page.read()
                if shown is None:
                    self.assertNotIn("<dt>Score</dt>", text)
                else:
                    self.assertIn("<dt>Score</dt><dd>%s</dd>" % shown, text)

    def test_refusals_are_one_line_and_status_2_before_any_file(self):
        viewer_gone = dict(os.environ, OMBRITH_VIEWER_DIR=os.path.join(self.folder, "nowhere"))
        cases = [
            (["--tiles", "out"], None, "one map"),
            (["/F" + CODE, "--tiles", "out", "--tile-size", "8"], None, "--tile-size"),
            (["/F" + CODE, "--tiles", "out", "--tile-format", "gif"], None, "--tile-format"),
            (["/F" + CODE, "--tile-size", "64"], None, "go with --tiles"),
            (["/F" + CODE, "--tiles", "out", "/X0,5"], None, "size"),
            (["/F" + CODE, "--tiles", "out", "/X1048577,5"], None, "size"),
            (["/F" + CODE, "--tiles", "out", "/M+"], None, "matrix"),
            (["/F" + CODE, "--tiles", "out", "/R+"], None, "one map"),
            (["/F" + CODE, "--tiles", "out"], viewer_gone, "OpenSeadragon"),
        ]
        for args, env, words in cases:
            with self.subTest(args=args):
                done = self.ombrith(*args, env=env)
                self.assertEqual(done.returncode, 2, done.stderr)
                lines = done.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(words, lines[0])
                self.assertEqual(os.listdir(self.folder), [])


if __name__ == "__main__":
    unittest.main()
