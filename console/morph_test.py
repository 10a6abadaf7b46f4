"""End-to-end tests of morph videos and stills: a still at a keyframe's time
is the render of that keyframe; one between keyframes is the render of the
coefficients and view the spline gives, computed here in the same order of
operations; a loop comes back to its first frame; the video's lossless
frame is the still; an off-grid still carries its Coefficients and renders
again from --from and from its own command line; what is refused.
"""
import math
import os
import shlex
import subprocess
import unittest

from PIL import Image

import ombrith_test

OMBRITH = ombrith_test.OMBRITH
FFMPEG_SECONDS = 120
SIZE = "/X48,36"
LOOK = ["--aa", "2", "--palette-speed", "0.25"]
# Three keyframes of one aspect (3:4), the middle one off the letter grid.
KEYS = [
    (0.0, "UIESNULXLARA", (-1.5, 2.5, 1.0, -2.0)),
    (1.0, "0.1,-0.2,0.30000000000000004,1,0,-0.5,0.7,0.1,-1.1,0,0.2,-0.9", (-1.2, 2.0, 0.9, -1.5)),
    (2.5, "UIESNULXLBRA", (-1.0, 1.0, 0.75, -0.75)),
]
FPS = "2.4"  # 2.5 s: 6 frames, frame k at k / 5 x 2.5 s, frame 2 at 1 s
COUNT = 6


def coefficients(field):
    if "," in field:
        return [float(x) for x in field.split(",")]
    return [(ord(c) - 77) * 0.1 for c in field]


def catmull_rom(p0, p1, p2, p3, u):
    """As the engine computes it (engine/video/morph_path.h)."""
    u2 = u * u
    u3 = u2 * u
    w0 = 0.5 * ((2 * u2 - u3) - u)
    w1 = 0.5 * ((3 * u3 - 5 * u2) + 2)
    w2 = 0.5 * ((4 * u2 - 3 * u3) + u)
    w3 = 0.5 * (u3 - u2)
    return w0 * p0 + w1 * p1 + w2 * p2 + w3 * p3


def spline_at(keys, t):
    """The open path's coefficients and view at t seconds, keys as KEYS."""
    times = [k[0] for k in keys]
    i = max(j for j, time in enumerate(times) if time <= t)
    u = (t - times[i]) / (times[i + 1] - times[i])

    def value(get):
        v1, v2 = get(keys[i]), get(keys[i + 1])
        v0 = get(keys[i - 1]) if i > 0 else 2 * v1 - v2
        v3 = get(keys[i + 2]) if i + 2 < len(keys) else 2 * v2 - v1
        return catmull_rom(v0, v1, v2, v3, u)

    sets = [coefficients(k[1]) for k in keys]
    index = {id(k): n for n, k in enumerate(keys)}
    a = [value(lambda k, c=c: sets[index[id(k)]][c]) for c in range(12)]
    x = value(lambda k: (k[2][0] + k[2][1]) / 2)
    y = value(lambda k: (k[2][2] + k[2][3]) / 2)
    width = math.exp(value(lambda k: math.log(k[2][1] - k[2][0])))
    first = keys[0][2]
    height = width * ((first[2] - first[3]) / (first[1] - first[0]))
    return a, (x - width / 2, x + width / 2, y + height / 2, y - height / 2)


def numbers(values):
    return ",".join(repr(float(v)) for v in values)


class Morphs(ombrith_test.InFolder):
    def write_keys(self, keys=KEYS, name="path.txt"):
        with open(self.path(name), "w") as f:
            f.write("# a test path\n")
            for seconds, field, view in keys:
                f.write("%r %s %s\n" % (seconds, field, numbers(view)))
        return name

    def pixels(self, name):
        with Image.open(self.path(name)) as picture:
            return picture.convert("RGB").tobytes()

    def still(self, k, *options):
        self.run_ok(*options, "--video", "m.mp4", "--still", str(k), "/S0")
        return "m-frame-%d.png" % k

    def render(self, a, view, name="view.png"):
        self.run_ok("--png", *LOOK, SIZE, "--coefficients", numbers(a), "/B" + numbers(view), "/O" + name, "/S0")
        return name

    def test_stills_at_and_between_keyframes_are_the_renders_of_the_spline(self):
        keys = self.write_keys()
        plan = ["--keyframes", keys, "--fps", FPS, SIZE, *LOOK]
        for k, key in ((0, 0), (2, 1), (COUNT - 1, 2)):
            with self.subTest(frame=k, keyframe=key):
                self.assertEqual((k / (COUNT - 1)) * 2.5, KEYS[key][0])
                self.assertEqual(self.pixels(self.still(k, *plan)),
                                 self.pixels(self.render(coefficients(KEYS[key][1]), KEYS[key][2])))
        for k in (1, 3, 4):
            with self.subTest(frame=k):
                a, view = spline_at(KEYS, (k / (COUNT - 1)) * 2.5)
                self.assertEqual(self.pixels(self.still(k, *plan)), self.pixels(self.render(a, view)))

    def test_the_video_holds_the_stills_and_a_loop_comes_back_to_its_first_frame(self):
        keys = self.write_keys()
        self.run_ok("--keyframes", keys, "--fps", FPS, SIZE, *LOOK, "--loop", "--quality", "lossless",
                    "--video", "loop.mp4", "/S0")
        count = math.floor((2.5 + 2.5 / 2) * float(FPS) + 0.5)  # the closing segment lasts the mean of the others
        loop = ["--keyframes", keys, "--fps", FPS, SIZE, *LOOK, "--loop", "--video", "loop.mp4"]
        for k in (0, 5, count - 1):
            with self.subTest(frame=k):
                self.run_ok(*loop, "--still", str(k), "/S0")
                self.assertEqual(self.decoded("loop.mp4", k), self.pixels("loop-frame-%d.png" % k))
        # The frame after the last is at the loop's whole length: the first
        # keyframe, which frame 0 shows.
        self.assertEqual(self.pixels("loop-frame-0.png"),
                         self.pixels(self.render(coefficients(KEYS[0][1]), KEYS[0][2])))
        self.assertNotEqual(self.pixels("loop-frame-%d.png" % (count - 1)), self.pixels("loop-frame-0.png"))
        refused = self.ombrith(*loop, "--still", str(count))
        self.assertEqual(refused.returncode, 2)
        self.assertIn(b"--still %d: the video has %d frames" % (count, count), refused.stderr)

    def test_a_zooms_still_is_its_lossless_frame(self):
        self.run_ok("/F" + KEYS[0][1], "/B" + numbers(KEYS[0][2]), SIZE, "--png", *LOOK, "/Ostart.png", "/S0")
        zoom = ["--from", "start.png", "--zoom-to", "0,1,0.2,-0.55", "--seconds", "1", "--fps", "5", "--ease",
                "--video", "z.mp4"]
        self.run_ok(*zoom, "--quality", "lossless", "/S0")
        for k in (0, 2, 4):
            with self.subTest(frame=k):
                self.run_ok(*zoom, "--still", str(k), "/S0")
                self.assertEqual(self.decoded("z.mp4", k), self.pixels("z-frame-%d.png" % k))

    def test_an_off_grid_still_renders_again_from_its_texts(self):
        keys = self.write_keys()
        name = self.still(3, "--keyframes", keys, "--fps", FPS, SIZE, *LOOK)
        with Image.open(self.path(name)) as picture:
            texts = dict(picture.text)
        a, view = spline_at(KEYS, (3 / (COUNT - 1)) * 2.5)
        self.assertEqual([float(x) for x in texts["Coefficients"].split(",")], a)
        self.assertNotIn("Map", texts)
        self.run_ok("--from", name, "/Oagain.png", "/S0")
        self.assertEqual(self.pixels("again.png"), self.pixels(name))
        with Image.open(self.path("again.png")) as again:
            self.assertEqual(again.text["Coefficients"], texts["Coefficients"])
        command = shlex.split(texts["Comment"])
        self.assertEqual(command[0], "ombrith")
        self.assertIn("--coefficients", command)
        self.run_ok(*command[1:], "/Ocommand.png", "/S0")
        self.assertEqual(self.pixels("command.png"), self.pixels(name))

    def test_a_still_of_a_frame_with_a_code_keeps_map_and_coefficients(self):
        keys = self.write_keys()
        name = self.still(0, "--keyframes", keys, "--fps", FPS, SIZE, *LOOK)
        with Image.open(self.path(name)) as picture:
            self.assertEqual(picture.text["Map"], KEYS[0][1])
            self.assertEqual([float(x) for x in picture.text["Coefficients"].split(",")], coefficients(KEYS[0][1]))

    def test_morph_to_a_code_keeps_the_view_and_to_a_picture_takes_its_view(self):
        self.run_ok("/F" + KEYS[0][1], "/B" + numbers(KEYS[0][2]), SIZE, "--png", *LOOK, "/Ostart.png", "/S0")
        self.run_ok("/F" + KEYS[2][1], "/B" + numbers(KEYS[2][2]), SIZE, "--png", *LOOK, "/Oend.png", "/S0")
        for target, view in ((KEYS[2][1], KEYS[0][2]), ("end.png", KEYS[2][2])):
            with self.subTest(target=target):
                plan = ["--from", "start.png", "--morph-to", target, "--seconds", "2", "--fps", "2"]
                self.assertEqual(self.pixels(self.still(3, *plan)),
                                 self.pixels(self.render(coefficients(KEYS[2][1]), view)))
                # Halfway along two keyframes: the straight line between them.
                a, mid = spline_at([(0.0, KEYS[0][1], KEYS[0][2]), (2.0, KEYS[2][1], view)], (2 / 3) * 2)
                self.assertEqual(self.pixels(self.still(2, *plan)), self.pixels(self.render(a, mid)))

    def test_a_bad_keyframe_file_or_combination_is_refused_in_one_line(self):
        self.run_ok("/F" + KEYS[0][1], SIZE, "--png", "/Ostart.png", "/S0")
        with open(self.path("bad.txt"), "w") as f:
            f.write("0 UIESNULXLARA -1,1,1,-1\n1 UIESNULXLARA 1,-1,1,-1\n")
        good = self.write_keys()
        cases = [
            (["--keyframes", "bad.txt", "--video", "m.mp4"],
             "bad.txt:2: view \"1,-1,1,-1\" needs right above left and top above bottom"),
            (["--keyframes", "none.txt", "--video", "m.mp4"], "none.txt: cannot be read (No such file or directory)"),
            (["--keyframes", good], "--morph-to, --keyframes, --cycle and --loop need --video"),
            (["--keyframes", good, "--video", "m.mp4", "--seconds", "9"],
             "--seconds goes with --keyframes only with --loop: the keyframes give their times"),
            (["--keyframes", good, "--video", "m.mp4", "--seconds", "2", "--loop"],
             "--seconds with --loop is the whole loop's length, longer than the last keyframe's time (2.5)"),
            (["--keyframes", good, "--video", "m.mp4", "--loop", "--ease"],
             "--ease slows the ends of a path, and a --loop has none"),
            (["--from", "start.png", "--video", "m.mp4", "--loop", "--zoom-to", "0,1,1,0"],
             "--loop closes a morph or a colour cycle: it needs --morph-to, --keyframes or --cycle"),
            (["--from", "start.png", "--video", "m.mp4", "--morph-to", "YYYYYYYYYYYY", "--zoom-to", "0,1,1,0"],
             "--zoom-to ends a zoom, and a morph ends at its last keyframe: give one of them"),
            (["--morph-to", "YYYYYYYYYYYY", "--video", "m.mp4"],
             "--morph-to needs --from FILE: the picture the morph starts from"),
            (["--from", "start.png", "--video", "m.mp4", "--morph-to", "missing.png"],
             "--morph-to missing.png: cannot be opened (No such file or directory)"),
            (["--keyframes", good, "--still", "3"],
             "--still needs --video OUT: the video whose frame it writes, and the name it is written by"),
            (["--coefficients", "1,2,3", "--png"],
             "--coefficients \"1,2,3\": needs twelve decimal numbers a0,...,a11 separated by commas"),
            (["--coefficients", numbers(range(12)), "/FUIESNULXLARA"],
             "--coefficients and /F both name the map: give one of them"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                done = self.ombrith(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stderr.decode(), "ombrith: " + message + "\n")
                self.assertFalse(os.path.exists(self.path("m.mp4")))


if __name__ == "__main__":
    unittest.main()
