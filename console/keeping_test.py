"""End-to-end tests of keeping a find: PNG pictures with their map inside,
rendering one again from its file, seeds and smoothed pictures.

Pictures are read back with Pillow; smoothed ones are checked against a mean
computed here from a plain picture at twice the size.
"""
import math
import os
import shutil
import struct
import subprocess
import unittest
import zlib

from PIL import Image, PngImagePlugin

import ombrith_test

OMBRITH = ombrith_test.OMBRITH
CHROMA = os.path.join(ombrith_test.TESTDATA, "chroma.map")
# Holds -0.7 and -0.6 (F and G), which the name's letter code writes as E and F.
CODE = "CXWJRDKWSFSW"
NAMED = "CXWJRDKWSESW"


def rgb(path):
    with Image.open(path) as image:
        return image.convert("RGB").tobytes()


def lyapunov_of(code):
    """The finite-time Lyapunov exponent of the orbit of (0, 0) under the map
    of code, worked out here: the orbit stepped in the program's order until
    x*x + y*y is above 1e6 (at most 1000 steps), a tangent vector from (1, 0)
    pushed through each step's Jacobian, the mean of the logs of its growth."""
    a = [(ord(letter) - ord("M")) * 0.1 for letter in code]
    x = y = 0.0
    vx, vy, logs, steps = 1.0, 0.0, 0.0, 0
    while steps < 1000:
        jacobian = (2 * a[2] * x + a[3] * y + a[1], a[3] * x + 2 * a[5] * y + a[4],
                    2 * a[8] * x + a[9] * y + a[7], a[9] * x + 2 * a[11] * y + a[10])
        x, y = ((a[3] * y + a[2] * x + a[1]) * x + (a[5] * y + a[4]) * y + a[0],
                (a[9] * y + a[8] * x + a[7]) * x + (a[11] * y + a[10]) * y + a[6])
        steps += 1
        wx, wy = jacobian[0] * vx + jacobian[1] * vy, jacobian[2] * vx + jacobian[3] * vy
        growth = math.hypot(wx, wy)
        logs += math.log(growth)
        vx, vy = wx / growth, wy / growth
        if x * x + y * y > 1e6:
            break
    return logs / steps


def text_of(path):
    with Image.open(path) as image:
        image.load()
        return dict(image.text)


def palette_text(bitmap_path):
    """The Palette text a PNG of the same colours records: the bitmap's first
    120 palette entries as rrggbb, entry 0 first."""
    with Image.open(bitmap_path) as bitmap:
        colours = bitmap.getpalette()[:360]
    return " ".join("%02x%02x%02x" % tuple(colours[i:i + 3]) for i in range(0, 360, 3))


def text_chunks(path):
    """(type, keyword, text as bytes) of every text chunk, read by hand."""
    with open(path, "rb") as f:
        data = f.read()
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"tEXt":
            key, text = body.split(b"\0", 1)
        elif kind == b"iTXt":
            key, rest = body.split(b"\0", 1)
            compressed, _method = rest[0], rest[1]
            _language, _translated, text = rest[2:].split(b"\0", 2)
            if compressed:
                text = zlib.decompress(text)
        else:
            continue
        chunks.append((kind.decode(), key.decode(), text))
    return chunks


def rewritten(path, out_path, drop=(), **changes):
    """A copy of the PNG at path with the texts in drop left out (an older
    picture has no Palette) and those in changes set."""
    info = PngImagePlugin.PngInfo()
    for key, value in dict(text_of(path), **changes).items():
        if key not in drop:
            info.add_text(key, value)
    with Image.open(path) as image:
        image.save(out_path, pnginfo=info)


class KeepingAFind(ombrith_test.InFolder):
    def ombrith(self, *args, folder=None):
        return subprocess.run([OMBRITH, *args], cwd=folder or self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)

    def run_ok(self, *args, folder=None):
        done = self.ombrith(*args, folder=folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode("latin-1")

    def pngs(self):
        return [name for name in self.files() if name.endswith(".PNG")]


class PngPictures(KeepingAFind):
    def test_png_has_the_bitmaps_colours_and_carries_its_map(self):
        for colormap in ([], ["/C", CHROMA]):
            for name in self.files():
                os.remove(self.path(name))
            view = ["/F" + CODE, "/X97,61", "/B-2.5,1.75,1.5,-1.25", *colormap]
            self.run_ok(*view, "/S0")
            self.run_ok(*view, "/S0", "--png")
            self.assertEqual(self.files(), [NAMED + ".BMP", NAMED + ".PNG", "OmbrithLog.txt"])
            with Image.open(self.path(NAMED + ".PNG")) as png:
                self.assertEqual((png.mode, png.size), ("P", (97, 61)))
            self.assertEqual(rgb(self.path(NAMED + ".PNG")), rgb(self.path(NAMED + ".BMP")))
            text = text_of(self.path(NAMED + ".PNG"))
            expected = {
                "Map": CODE,
                "View": "-2.5,1.75,1.5,-1.25",
                "Size": "97,61",
                "Palette": palette_text(self.path(NAMED + ".BMP")),
                "Software": "ombrith " + self.run_ok("--version").split()[1],
                "Comment": "ombrith --png /F%s /B-2.5,1.75,1.5,-1.25 /X97,61" % CODE
                           + (" /C " + CHROMA if colormap else ""),
            }
            if colormap:
                expected["Colormap"] = CHROMA
            self.assertAlmostEqual(float(text.pop("Lyapunov")), lyapunov_of(CODE), delta=1e-12)
            # The score's value is engine/picture/picture_score_test's to check.
            self.assertRegex(text.get("Score", ""), r"^\d{1,3}\.\d\d$")
            expected["Score"] = text["Score"]
            self.assertEqual(text, expected, "a specific run has no seed")

    def test_random_run_with_a_seed_renders_again_from_each_picture(self):
        self.run_ok("--png", "--seed", "4242", "/N4", "/X120,90", "/S0")
        found = self.pngs()
        self.assertEqual(len(found), 4)
        again = self.path("again")
        os.mkdir(again)
        self.run_ok("--png", "--seed=4242", "/N4", "/X120,90", "/S0", folder=again)
        self.assertEqual(sorted(n for n in os.listdir(again) if n.endswith(".PNG")), found,
                         "the same seed draws the same sets")
        for name in found:
            text = text_of(self.path(name))
            self.assertEqual(text["Seed"], "4242")
            self.run_ok("--from", name, "/Ofrom.png", "/S0")
            self.assertEqual(rgb(self.path("from.png")), rgb(self.path(name)), name)
            # The comment is a whole command line for the same pixels.
            comment_folder = self.path("comment")
            os.mkdir(comment_folder)
            env = dict(os.environ, PATH=os.path.dirname(OMBRITH) + os.pathsep + os.environ["PATH"])
            subprocess.run(text["Comment"] + " /S0", shell=True, cwd=comment_folder, env=env, check=True,
                           timeout=120)
            self.assertEqual(rgb(os.path.join(comment_folder, name)), rgb(self.path(name)))
            shutil.rmtree(comment_folder)

    def test_a_run_seeded_from_the_clock_records_its_seed(self):
        self.run_ok("--png", "/N1", "/X40,30", "/S0")
        [name] = self.pngs()
        seed = text_of(self.path(name))["Seed"]
        again = self.path("again")
        os.mkdir(again)
        self.run_ok("--png", "--seed", seed, "/N1", "/X40,30", "/S0", folder=again)
        self.assertEqual(os.listdir(again).count(name), 1)

    def test_options_change_what_the_file_says_whatever_their_order(self):
        self.run_ok("--png", "/F" + CODE, "/X64,48", "/S0")
        zoom = ["/X200,150", "/B-1,0.5,1,-0.125"]
        self.run_ok("--png", "/F" + CODE, *zoom, "/Oexact.png", "/S0")
        self.run_ok(*zoom, "--from", NAMED + ".PNG", "/Obefore.png", "/S0")
        self.run_ok("--from", NAMED + ".PNG", *zoom, "/Oafter.png", "/S0")
        self.assertEqual(rgb(self.path("before.png")), rgb(self.path("exact.png")))
        self.assertEqual(rgb(self.path("after.png")), rgb(self.path("exact.png")))
        self.assertEqual(text_of(self.path("after.png"))["Size"], "200,150")

    def test_a_render_from_a_picture_never_writes_over_it(self):
        self.run_ok("--png", "/F" + CODE, "/X64,48", "/S0")
        source = self.read(NAMED + ".PNG")
        out = self.run_ok("--from", NAMED + ".PNG", "/X128,96", "/S1")
        self.assertIn("Writing...%s.128x96.PNG\n" % NAMED, out)
        self.assertEqual(self.read(NAMED + ".PNG"), source)
        with Image.open(self.path(NAMED + ".128x96.PNG")) as poster:
            self.assertEqual(poster.size, (128, 96))
        # Even a name given with /O that is the source, whose fallback name is
        # the source too.
        poster = self.read(NAMED + ".128x96.PNG")
        out = self.run_ok("--from", NAMED + ".128x96.PNG", "/O" + NAMED + ".128x96.PNG", "/B-1,1,1,-1", "/S1")
        self.assertIn("Writing...%s.128x96.2.PNG\n" % NAMED, out)
        self.assertEqual(self.read(NAMED + ".128x96.PNG"), poster)

    def test_a_video_never_replaces_the_picture_it_starts_from(self):
        self.run_ok("--png", "/F" + CODE, "/X64,48", "/S0", "/Osrc.mp4")  # a picture under a video's name
        os.symlink("src.mp4", self.path("link.mp4"))
        source, before = self.read("src.mp4"), self.files()
        for name in ("src.mp4", "link.mp4", "./src.mp4"):
            with self.subTest(name):
                done = self.ombrith("--from", "src.mp4", "--video", name, "--zoom-to", "0,0,1", "--seconds", "0.1")
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stderr.decode(), "ombrith: --video %s is the --from picture: give the video "
                                                       "a name of its own\n" % name)
                self.assertEqual(self.read("src.mp4"), source)
                self.assertEqual(self.files(), before)

    def test_a_find_keeps_its_colours_wherever_its_colormap_is(self):
        shutil.copy(CHROMA, self.path("c0.map"))
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/C", "c0.map", "/Ofind.png", "/S0")
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/Obuiltin.png", "/S0")
        self.assertNotEqual(rgb(self.path("find.png")), rgb(self.path("builtin.png")))
        elsewhere = self.path("elsewhere")
        os.mkdir(elsewhere)
        done = self.ombrith("--from", os.path.join("..", "find.png"), "/Ofind.png", "/S0", folder=elsewhere)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        again = os.path.join(elsewhere, "find.png")
        self.assertEqual(rgb(again), rgb(self.path("find.png")))
        # The colormap's name stays, as information: the file is the same.
        self.assertEqual(text_of(again)["Colormap"], "c0.map")
        self.assertEqual(self.read("find.png"), self.read(os.path.join("elsewhere", "find.png")))
        # A colormap given on the command line is the colours then.
        self.run_ok("--from", "find.png", "/C", CHROMA, "/Ochroma.png", "/S0", folder=elsewhere)
        os.remove(self.path("c0.map"))
        self.run_ok("--from", "find.png", "/C", "gone.map", "/Ogone.png", "/S0")
        self.assertEqual(rgb(os.path.join(elsewhere, "chroma.png")), rgb(self.path("find.png")))
        self.assertEqual(rgb(self.path("gone.png")), rgb(self.path("builtin.png")))

    def test_an_older_find_whose_colormap_is_gone_says_so_and_uses_the_built_in_one(self):
        shutil.copy(CHROMA, self.path("gone.map"))
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/C", "gone.map", "/Owith.png", "/S0")
        os.remove(self.path("gone.map"))
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/Obuiltin.png", "/S0")
        for bad in ({}, {"Palette": "ff0000"}):  # no Palette, or one that does not read
            rewritten(self.path("with.png"), self.path("older.png"), drop=[] if bad else ["Palette"], **bad)
            done = self.ombrith("--from", "older.png", "/Oagain.png", "/S0")
            self.assertEqual(done.returncode, 0, done.stderr)
            lines = done.stderr.decode().splitlines()
            self.assertEqual(len(lines), 1 + len(bad), lines)
            if bad:
                self.assertIn('Palette text "ff0000" is not 120 colours rrggbb', lines[0])
            self.assertEqual(lines[-1], "ombrith: --from older.png: colormap gone.map cannot be opened (No such "
                             "file or directory) and the picture records no colours of its own: using the "
                             "built-in palette")
            self.assertEqual(rgb(self.path("again.png")), rgb(self.path("builtin.png")))
            # Its colours were not used: the new picture does not name it.
            self.assertNotIn("Colormap", text_of(self.path("again.png")))
            self.assertNotIn("/C", text_of(self.path("again.png"))["Comment"])

    def test_a_colormap_named_in_a_picture_is_read_only_when_it_is_a_regular_file(self):
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/Oplain.png", "/S0")
        os.mkfifo(self.path("pipe.map"))
        # An older picture, without colours of its own, names the pipe.
        rewritten(self.path("plain.png"), self.path("piped.png"), drop=["Palette"], Colormap=self.path("pipe.map"))
        done = self.ombrith("--from", "piped.png", "/Oagain.png", "/S0")  # never waits on the pipe
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr.decode(), "ombrith: --from piped.png: colormap %s is not a regular file: "
                         "using the built-in palette\n" % self.path("pipe.map"))
        self.assertEqual(rgb(self.path("again.png")), rgb(self.path("plain.png")))

    def test_a_colormap_path_beyond_ascii_is_utf8_in_an_itxt_chunk(self):
        name = "cartes été"
        os.mkdir(self.path(name))
        shutil.copy(CHROMA, os.path.join(self.path(name), "c0.map"))
        colormap = name + "/c0.map"
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/C", colormap, "/Ofind.png", "/S0")
        chunks = {key: (kind, text) for kind, key, text in text_chunks(self.path("find.png"))}
        self.assertEqual(chunks["Colormap"], ("iTXt", colormap.encode("utf-8")))
        self.assertEqual(chunks["Comment"][0], "iTXt")
        self.assertEqual(chunks["Map"], ("tEXt", CODE.encode()))
        self.assertEqual(text_of(self.path("find.png"))["Colormap"], colormap, "no mojibake")
        # It reads back: the new picture names the same colormap.
        self.run_ok("--from", "find.png", "/Oagain.png", "/S0")
        self.assertEqual(text_of(self.path("again.png"))["Colormap"], colormap)
        self.assertEqual(self.read("again.png"), self.read("find.png"))

    def test_smoothing_is_the_mean_in_linear_light_of_a_picture_twice_the_size(self):
        self.run_ok("--png", "/F" + CODE, "/X40,30", "/B-2,2,1.5,-1.5", "--aa", "2", "/Osmooth.png", "/S0")
        self.run_ok("--png", "/F" + CODE, "/X80,60", "/B-2,2,1.5,-1.5", "/Obig.png", "/S0")
        self.run_ok("--png", "/F" + CODE, "/X40,30", "/B-2,2,1.5,-1.5", "--aa", "1", "/Oone.png", "/S0")
        self.run_ok("--png", "/F" + CODE, "/X40,30", "/B-2,2,1.5,-1.5", "/Oplain.png", "/S0")
        with Image.open(self.path("smooth.png")) as smooth:
            self.assertEqual((smooth.mode, smooth.size), ("RGB", (40, 30)))
        self.assertEqual(rgb(self.path("one.png")), rgb(self.path("plain.png")))

        def linear(v):
            c = v / 255.0
            return c / 12.92 if c <= 0.04045 else math.pow((c + 0.055) / 1.055, 2.4)

        def encoded(l):
            c = 12.92 * l if l <= 0.0031308 else 1.055 * math.pow(l, 1.0 / 2.4) - 0.055
            return min(max(math.floor(c * 255.0 + 0.5), 0), 255)

        big = rgb(self.path("big.png"))
        expected = bytearray()
        for y in range(30):
            for x in range(40):
                for channel in range(3):
                    total = 0.0
                    for j in range(2):
                        for i in range(2):
                            total += linear(big[((2 * y + j) * 80 + 2 * x + i) * 3 + channel])
                    expected.append(encoded(total / 4.0))
        self.assertEqual(rgb(self.path("smooth.png")), bytes(expected))
        self.assertNotEqual(rgb(self.path("smooth.png")), rgb(self.path("plain.png")))

    def test_a_smoothed_find_renders_again_smoothed_unless_told_otherwise(self):
        view = ["/F" + CODE, "/X40,30", "/B-2,2,1.5,-1.5"]
        self.run_ok("--png", *view, "--aa", "3", "/Osmooth.png", "/S0")
        self.run_ok("--png", *view, "--aa", "1", "/Oone.png", "/S0")
        self.assertEqual(text_of(self.path("smooth.png"))["Smoothing"], "3")
        self.run_ok("--from", "smooth.png", "/Oagain.png", "/S0")
        self.assertEqual(self.read("again.png"), self.read("smooth.png"))
        for order in (["--aa", "1", "--from", "smooth.png"], ["--from", "smooth.png", "--aa", "1"]):
            self.run_ok(*order, "/Oless.png", "/S0")
            self.assertEqual(rgb(self.path("less.png")), rgb(self.path("one.png")), order)
            self.assertEqual(text_of(self.path("less.png"))["Smoothing"], "1")
        self.assertNotEqual(rgb(self.path("one.png")), rgb(self.path("smooth.png")))
        # A smoothed find still gives a text matrix when asked for one.
        self.run_ok("--from", "smooth.png", "/M+", "/S0")
        self.assertIn(NAMED + ".MAT", self.files())

    def test_a_view_that_is_not_finite_loads_back(self):
        # The render of such a view is what it is; its file must load again.
        for bounds in ("/Binf,5,5,-5", "/B-5,nan,5,-inf"):
            self.run_ok("--png", "/F" + CODE, "/X20,10", bounds, "/Oodd.png", "/S0")
            self.assertEqual(text_of(self.path("odd.png"))["View"], bounds[2:])
            done = self.ombrith("--from", "odd.png", "/Oagain.png", "/S0")
            self.assertEqual((done.returncode, done.stderr), (0, b""), bounds)
            self.assertEqual(self.read("again.png"), self.read("odd.png"), bounds)


class BadInput(KeepingAFind):
    def png_with_text(self, name, **text):
        info = PngImagePlugin.PngInfo()
        for key, value in text.items():
            info.add_text(key, value)
        Image.new("P", (4, 3)).save(self.path(name), pnginfo=info)

    def test_a_file_that_cannot_be_rendered_again_is_refused_with_its_reason(self):
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/Ogood.png", "/S0")
        good = self.read("good.png")
        with open(self.path("cut.png"), "wb") as f:
            f.write(good[:len(good) // 2])
        with open(self.path("text.png"), "w") as f:
            f.write("Map: " + CODE + "\n")
        os.mkdir(self.path("folder.png"))
        fine = {"Map": CODE, "View": "-5,5,5,-5", "Size": "640,480"}
        self.png_with_text("plain.png")
        self.png_with_text("three.png", **dict(fine, View="1,2,3"))
        self.png_with_text("zed.png", **dict(fine, Map="ZXWJRDKWSFSW"))
        self.png_with_text("empty.png", **dict(fine, Size="0,480"))
        cases = [
            ("missing.png", "cannot be opened (No such file or directory)"),
            ("folder.png", "is a folder, not a PNG file"),
            ("text.png", "is not a PNG file"),
            ("cut.png", "is cut off: the file ends before the picture does"),
            ("plain.png", "has no Map text: there is no map to render again"),
            ("three.png", 'View text "1,2,3" is not four numbers left,right,top,bottom'),
            ("zed.png", 'Map text "ZXWJRDKWSFSW" is not twelve letters A to Y'),
            ("empty.png", 'Size text "0,480" is not a width,height of at least 1,1'),
        ]
        before = self.files()
        for name, reason in cases:
            done = self.ombrith("--from", name, "/D2")
            self.assertEqual(done.returncode, 2, name)
            self.assertEqual(done.stdout, b"", name)
            self.assertEqual(done.stderr.decode(), "ombrith: --from %s: %s\n" % (name, reason))
            self.assertEqual(self.files(), before, "nothing written, no log")

    def test_a_text_that_is_not_needed_is_passed_over_with_a_warning(self):
        self.run_ok("--png", "/F" + CODE, "/X30,20", "/Ogood.png", "/S0")
        for key, value in [("Seed", "twelve"), ("Seed", "4294967296"), ("Smoothing", "9")]:
            rewritten(self.path("good.png"), self.path("odd.png"), **{key: value})
            done = self.ombrith("--from", "odd.png", "/Oagain.png", "/S0")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertRegex(done.stderr.decode(), r'^ombrith: --from odd.png: %s text "%s" is not a number '
                             r'from \d to \d+: passed over[^\n]*\n$' % (key, value))
            self.assertEqual(rgb(self.path("again.png")), rgb(self.path("good.png")), key)
            self.assertNotIn(key, text_of(self.path("again.png")))

    def test_bad_long_option_values_end_with_status_2_before_anything_is_written(self):
        for args, error in [
            (["--aa", "9", "--png"], 'ombrith: --aa "9": needs a whole number from 1 to 8\n'),
            (["--seed", "x"], 'ombrith: --seed "x": needs a whole number from 0 to 4294967295\n'),
            (["/M+", "/D2", "--png"], "ombrith: --png writes a picture, /M+ a text matrix: give one of them\n"),
            (["/FYYY", "--npy", "."], 'ombrith: --npy ".": is a folder\n'),
            (["/FYYY", "--npy", "missing/v.npy", "/D2"],
             'ombrith: --npy "missing/v.npy": the folder missing/ does not exist\n'),
        ]:
            done = self.ombrith(*args)
            self.assertEqual((done.returncode, done.stderr.decode()), (2, error))
            self.assertEqual(self.files(), [])

    def test_help_and_version(self):
        help_text = self.run_ok("/S0", "--help")
        self.assertTrue(help_text.startswith("Durediv Ededovovu 1.6 Usage:\n"))
        self.assertIn("--from FILE", help_text)
        self.assertRegex(self.run_ok("--version"), r"^ombrith \d+\.\d+\.\d+\n$")
        # The first option that ends the reading decides, whatever follows.
        self.assertEqual(self.run_ok("--help", "/Z", "--aa", "9", "--version"), help_text)
        usage = self.run_ok("/Z", "--help")
        self.assertTrue(usage.startswith("Durediv Ededovovu 1.6 Usage:\n"))
        self.assertNotIn("--help", usage)
        for args, error in ((["--aa", "9", "--help"], 'ombrith: --aa "9": needs a whole number from 1 to 8\n'),
                            (["--help=yes", "--version"], "ombrith: --help takes no value\n")):
            done = self.ombrith(*args)
            self.assertEqual((done.returncode, done.stdout, done.stderr.decode()), (2, b"", error))
        self.assertEqual(self.files(), [])


if __name__ == "__main__":
    unittest.main()
