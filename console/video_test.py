"""End-to-end tests of zoom videos: frames counted and decoded by FFmpeg's
own tools (ffprobe, ffmpeg) and compared with ombrith's renders of the same
views; the three qualities on a speckled find; a video of another aspect
than its picture; parts joined by the concat demuxer; a video stopped by
Ctrl-C or a key; one that cannot be written; the values refused; and the
qualities as the help, the guide and the manual name them.
"""
import math
import os
import re
import signal
import subprocess
import termios
import unittest

from PIL import Image

import ombrith_test

OMBRITH = ombrith_test.OMBRITH
CODE = "UIESNULXLARA"
# Colours that change slowly from count to count, and smooth edges: the
# colours of a 4:2:0 video are kept at half the width and height, and a
# picture whose neighbouring pixels have unrelated colours loses them.
START = ["/F" + CODE, "/B-1.5,2.5,1,-2", "/X64,48", "--palette-speed", "0.05", "--aa", "4"]
END = "1.3,2.1,0.2,-0.4"  # the start's aspect: 0.8 wide, 0.6 high
FFMPEG_SECONDS = 120
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def psnr(a, b):
    """Peak signal-to-noise ratio of two equal-length byte strings, in dB."""
    assert len(a) == len(b), (len(a), len(b))
    error = sum((x - y) ** 2 for x, y in zip(a, b)) / len(a)
    return math.inf if error == 0 else 10 * math.log10(255 ** 2 / error)


class ZoomVideos(ombrith_test.OnTerminal):
    def start_picture(self):
        self.run_ok(*START, "--png", "/Ostart.png", "/S0")
        return self.path("start.png")

    def frame_count(self, name):
        done = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                               "-show_entries", "stream=nb_read_frames,codec_name,width,height",
                               "-of", "default=noprint_wrappers=1", self.path(name)],
                              capture_output=True, timeout=FFMPEG_SECONDS, check=True)
        fields = dict(line.split("=", 1) for line in done.stdout.decode().split())
        return int(fields["nb_read_frames"]), fields

    def render(self, *view, source="start.png", exact=False):
        """ombrith's PNG of view (--from source) as RGB bytes: exactly, or as
        4:2:0 keeps them (converted there and back by ffmpeg)."""
        self.run_ok("--from", source, *view, "/Oview.png", "/S0")
        through = [] if exact else ["-vf", "format=yuv420p,format=rgb24"]
        done = subprocess.run(["ffmpeg", "-v", "error", "-i", self.path("view.png"), *through,
                               "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                              capture_output=True, timeout=FFMPEG_SECONDS, check=True)
        os.remove(self.path("view.png"))
        return done.stdout

    def speckled_picture(self):
        """A find whose chaotic region is speckled pixel by pixel in every hue:
        unsmoothed, a palette entry a count."""
        self.run_ok("/F" + CODE, "/B-1.5,2.5,1,-2", "/X64,48", "--png", "/Ospeck.png", "/S0")
        return "speck.png"

    def test_first_and_last_frames_are_the_renders_of_the_two_views(self):
        self.start_picture()
        for name, aa in (("zoom.mp4", []), ("zoom.webm", []), ("aa3.mp4", ["--aa", "3"]),
                         ("smooth.mp4", ["--colour", "smooth"])):
            with self.subTest(name):
                self.run_ok("--from", "start.png", *aa, "--video", name, "--zoom-to", END,
                            "--seconds", "1", "--fps", "10", "/S0")
                count, fields = self.frame_count(name)
                self.assertEqual(count, 10)
                self.assertEqual((fields["width"], fields["height"]), ("64", "48"))
                self.assertEqual(fields["codec_name"], "vp9" if name.endswith(".webm") else "h264")
                first, last = self.render(*aa), self.render(*aa, "/B" + END)
                self.assertGreater(psnr(self.decoded(name, 0), first), 40)
                self.assertGreater(psnr(self.decoded(name, 9), last), 40)
                self.assertLess(psnr(first, last), 30, "the two ends should differ")
                self.assertEqual([f for f in self.files() if ".part" in f], [])

    def test_point_and_width_zoom_to_a_view_and_another_aspect_is_widened(self):
        self.start_picture()
        # x,y,width: the same end view as END.
        self.run_ok("--from", "start.png", "--video", "point.mp4", "--zoom-to", "1.7,-0.1,0.8",
                    "--seconds", "0.2", "--fps", "10", "/S0")
        self.assertGreater(psnr(self.decoded("point.mp4", 1), self.render("/B" + END)), 40)
        # Too flat: widened to 0.4 x 0.3 about its centre, and said so.
        said = self.run_ok("--from", "start.png", "--video", "flat.mp4", "--zoom-to", "1.3,2.1,0.1,-0.3",
                           "--seconds", "0.2", "--fps", "10", "/S0")
        self.assertIn("widened about its centre to fill 64x48 without stretching: the end view (--zoom-to) to 1.3",
                      said)
        self.assertNotIn("start view", said)
        self.assertGreater(psnr(self.decoded("flat.mp4", 1), self.render("/B" + END)), 40)

    def test_lossless_frames_are_the_renders_bit_for_bit_and_high_keeps_the_speckle(self):
        source = self.speckled_picture()
        first = self.render(source=source, exact=True)
        last = self.render("/B" + END, source=source, exact=True)
        for name, quality, codec in (("exact.mp4", "lossless", "h264"), ("exact.webm", "lossless", "vp9"),
                                     ("high.mp4", "high", "h264"), ("high.webm", "high", "vp9"),
                                     ("web.mp4", "web", "h264")):
            with self.subTest(name):
                self.run_ok("--from", source, "--video", name, "--quality", quality, "--zoom-to", END,
                            "--seconds", "1", "--fps", "10", "/S0")
                count, fields = self.frame_count(name)
                self.assertEqual((count, fields["codec_name"]), (10, codec))
                ends = self.decoded(name, 0), self.decoded(name, 9)
                if quality == "lossless":
                    self.assertTrue(ends == (first, last), "the frames differ from the renders")
                elif quality == "high":
                    self.assertGreater(psnr(ends[0], first), 38)
                    self.assertGreater(psnr(ends[1], last), 38)
                else:
                    # What the guide says of web: 4:2:0 loses the speckle,
                    # and so this find is one that needs more.
                    self.assertLess(psnr(ends[0], first), 20)

    def test_a_video_of_another_aspect_widens_both_views_about_their_centres(self):
        self.start_picture()  # 4 x 3 of the plane at 64 x 48: square pixels
        said = self.run_ok("--from", "start.png", "--video", "wide.mp4", "--quality", "lossless", "--zoom-to", END,
                           "/X80,36", "--seconds", "0.2", "--fps", "10", "/S0")
        lines = said.splitlines()
        self.assertEqual(len(lines), 1, said)
        number = r"(-?[0-9.e+-]+)"
        bounds = ",".join([number] * 4)
        found = re.fullmatch(r"ombrith: widened about its centre to fill 80x36 without stretching: "
                             r"the start view \(the picture's\) to %s; the end view \(--zoom-to\) to %s" % (bounds, bounds),
                             lines[0])
        self.assertIsNotNone(found, said)
        views = [list(map(float, found.groups()[i:i + 4])) for i in (0, 4)]
        for (left, right, top, bottom), asked in zip(views, ([-1.5, 2.5, 1, -2], [1.3, 2.1, 0.2, -0.4])):
            # The pixels stay square, every point asked for stays in, about
            # the same centre, and only the width grows.
            self.assertAlmostEqual((top - bottom) / (right - left), 36 / 80)
            self.assertAlmostEqual((left + right) / 2, (asked[0] + asked[1]) / 2)
            self.assertAlmostEqual(top, asked[2], places=12)
            self.assertAlmostEqual(bottom, asked[3], places=12)
            self.assertLess(left, asked[0])
        for index in (0, 1):
            render = self.render("/B" + ",".join(found.groups()[4 * index:4 * index + 4]), "/X80,36", exact=True)
            self.assertTrue(self.decoded("wide.mp4", index) == render, "frame %d is not the render" % index)

    def test_parts_join_into_the_whole_without_encoding_again(self):
        self.start_picture()
        common = ["--from", "start.png", "--zoom-to", END, "--seconds", "1.5", "--fps", "10", "--ease", "/S0"]
        self.run_ok(*common, "--video", "whole.mp4")
        parts = [(0, 4), (5, 11), (12, 14)]
        for first, last in parts:
            self.run_ok(*common, "--video", "part%d.mp4" % first, "--frames", "%d:%d" % (first, last))
            self.assertEqual(self.frame_count("part%d.mp4" % first)[0], last - first + 1)
        with open(self.path("list.txt"), "w") as f:
            f.writelines("file 'part%d.mp4'\n" % first for first, _ in parts)
        subprocess.run(["ffmpeg", "-v", "error", "-f", "concat", "-safe", "0", "-i", "list.txt", "-c", "copy",
                        "joined.mp4"], cwd=self.folder, timeout=FFMPEG_SECONDS, check=True)
        self.assertEqual(self.frame_count("joined.mp4")[0], 15)
        self.assertEqual(self.frame_count("whole.mp4")[0], 15)
        for index in (0, 5, 8, 12, 14):
            self.assertGreater(psnr(self.decoded("joined.mp4", index), self.decoded("whole.mp4", index)), 40,
                               index)

    def test_ctrl_c_ends_a_playable_video_of_the_frames_so_far(self):
        self.start_picture()
        process = subprocess.Popen([OMBRITH, "--from", "start.png", "--video", "long.mp4", "--zoom-to", END,
                                    "--seconds", "100000", "--fps", "10", "/S1"],
                                   cwd=self.folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, start_new_session=True)
        self.addCleanup(process.stderr.close)
        self.addCleanup(process.kill)
        # Waits for the progress line to pass a few frames: stopped there, the
        # video holds those at least.
        text = b""
        while max(map(int, re.findall(rb"frame (\d+) of 1000000", text)), default=0) < 3:
            chunk = os.read(process.stderr.fileno(), 4096)
            self.assertTrue(chunk, text)
            text += chunk
        process.send_signal(signal.SIGINT)
        rest = process.stderr.read()
        self.assertEqual(process.wait(timeout=300), 0, rest)
        said = re.search(rb"stopped: long\.mp4 holds frames 0 to (\d+) of 0 to 999999\n", rest)
        self.assertIsNotNone(said, text + rest)
        made = int(said.group(1)) + 1
        self.assertGreaterEqual(made, 3)
        self.assertEqual(self.frame_count("long.mp4")[0], made)
        self.assertGreater(psnr(self.decoded("long.mp4", 0), self.render()), 40)
        self.assertEqual(sorted(f for f in self.files() if "long" in f), ["long.mp4"])

    def test_a_key_on_the_terminal_stops_the_video_and_the_terminal_is_put_back(self):
        self.start_picture()
        process, master, slave, before = self.on_terminal(
            [OMBRITH, "--from", "start.png", "--video", "key.mp4", "--zoom-to", END, "--seconds", "100000", "/S1"])
        self.read_until(master, rb"frame \d+ of 3000000")
        os.write(master, b"q")
        text = self.read_until(master, rb"stopped: key\.mp4 holds frames 0 to \d+ of 0 to 2999999\r?\n",
                                   self.RUN_END_SECONDS)
        self.assertEqual(process.wait(timeout=300), 0)
        self.assertEqual(termios.tcgetattr(slave), before)
        made = int(re.search(r"holds frames 0 to (\d+) of", text).group(1)) + 1
        self.assertEqual(self.frame_count("key.mp4")[0], made)

    def test_a_video_that_cannot_be_written_leaves_no_file(self):
        self.start_picture()
        before = self.files()
        os.mkdir(self.path("taken.mp4"))  # a folder of the video's name
        for name in ("nosuch/out.mp4", "taken.mp4"):
            with self.subTest(name):
                done = self.ombrith("--from", "start.png", "--video", name, "--zoom-to", END, "--seconds", "0.2",
                                    "--fps", "10", "/S0")
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertIn(b"could not write " + name.encode(), done.stderr)
                self.assertEqual(self.files(), sorted(before + ["taken.mp4"]))

    def test_bad_values_are_refused_naming_the_option_and_nothing_is_written(self):
        self.start_picture()
        video = ["--from", "start.png", "--video", "out.mp4"]
        cases = [
            (["--video", "out.mp4", "--zoom-to", END], "--video needs --from"),
            (["--from", "start.png", "--video", "out.avi", "--zoom-to", END], "--video \"out.avi\""),
            (["--from", "start.png", "--zoom-to", END], "need --video"),
            (video, "--video needs --zoom-to"),
            (video + ["--zoom-to", "2.1,1.3,0.2,-0.4"], "--zoom-to \"2.1,1.3,0.2,-0.4\""),
            (video + ["--zoom-to", "0,0,0"], "--zoom-to \"0,0,0\""),
            (video + ["--zoom-to", "0,0,-1"], "--zoom-to \"0,0,-1\""),
            (video + ["--zoom-to", "0,0,nan"], "--zoom-to \"0,0,nan\""),
            (video + ["--zoom-to", "0,0,1e308"], "--zoom-to: the end view is beyond"),
            (video + ["--zoom-to", END, "--seconds", "0"], "--seconds \"0\""),
            (video + ["--zoom-to", END, "--seconds", "-1"], "--seconds \"-1\""),
            (video + ["--zoom-to", END, "--fps", "0"], "--fps \"0\""),
            (video + ["--zoom-to", END, "--fps", "inf"], "--fps \"inf\""),
            (video + ["--zoom-to", END, "--seconds", "0.01"], "--seconds and --fps"),
            # Each within its own bounds, before any frame: their product
            # alone would pass.
            (video + ["--zoom-to", END, "--seconds", "1e300", "--fps", "1e-300"], "--seconds \"1e300\""),
            (video + ["--zoom-to", END, "--fps", "1e-300", "--seconds", "1e300"], "--fps \"1e-300\""),
            (video + ["--zoom-to", END, "--seconds", "1e7", "--fps", "1e-7"], "--seconds \"1e7\""),
            (video + ["--zoom-to", END, "--seconds", "10", "--fps", "1e-7"], "--fps \"1e-7\""),
            (video + ["--zoom-to", END, "--fps", "1001"], "--fps \"1001\""),
            (video + ["--zoom-to", END, "--quality", "best"], "--quality \"best\": needs web|high|lossless"),
            (["--from", "start.png", "--zoom-to", END, "--quality", "high"], "need --video"),
            (video + ["--zoom-to", END, "--frames", "5:300"], "--frames 5:300"),
            (video + ["--zoom-to", END, "--frames", "7:6"], "--frames 7:6"),
            (video + ["--zoom-to", END, "--frames", "7"], "--frames \"7\""),
            (video + ["--zoom-to", END, "/B-1,-1,1,-1"], "--video: the start view"),
            (video + ["--zoom-to", END, "/Binf,1,1,-1"], "--video: the start view"),
            (video + ["--zoom-to", END, "/X65,48"], "--video needs an even width"),
            (video + ["--zoom-to", END, "/X0,48", "--quality", "lossless"], "--video needs a width and height of 1"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                self.assert_refused(args, named)

    def test_the_help_the_readme_and_the_manual_name_the_same_qualities(self):
        done = self.ombrith("--help")
        self.assertEqual(done.returncode, 0, done.stderr)
        help_lines = done.stdout.decode().splitlines()
        start = next(i for i, line in enumerate(help_lines) if line.startswith("--quality "))
        rows = [re.fullmatch(r" {14}(\w+) +(.+)", line) for line in help_lines[start + 1:start + 4]]
        self.assertTrue(all(rows), help_lines[start:start + 4])
        self.assertEqual([row.group(1) for row in rows], ["web", "high", "lossless"])
        with open(os.path.join(SOURCE, "docs", "guide.md"), encoding="utf-8") as f:
            readme = f.read().splitlines()
        with open(os.path.join(SOURCE, "console", "ombrith.1"), encoding="utf-8") as f:
            manual = f.read()
        for row in rows:
            name, text = row.groups()
            with self.subTest(name):
                self.assertTrue(any(line.startswith("| `%s`" % name) and text in line for line in readme),
                                "the guide has no row for %s saying %r" % (name, text))
                self.assertIn(".B %s\n" % name, manual)


if __name__ == "__main__":
    unittest.main()
