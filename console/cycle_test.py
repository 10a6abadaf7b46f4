"""End-to-end tests of colour-cycling videos: lossless frames decoded by
FFmpeg and compared bit for bit with ombrith's pictures at each frame's
palette offset, in each colour mode; a loop's length and last frame; and the
values refused.
"""
import os
import subprocess
import unittest

import ombrith_test

OMBRITH = ombrith_test.OMBRITH
CODE = "UIESNULXLARA"
# Odd in neither side: lossless H.264 takes any size, and 64 x 48 keeps
# every frame's comparison quick.
START = ["/F" + CODE, "/B-1.5,2.5,1,-2", "/X64,48", "--png", "/Ostart.png", "/S0"]
FFMPEG_SECONDS = 120
CYCLE = 120  # palette entries in a period of the colours


class CyclingVideos(ombrith_test.InFolder):
    def frames(self, name):
        """Every frame of the video as raw RGB, by ffmpeg."""
        done = subprocess.run(["ffmpeg", "-v", "error", "-i", self.path(name), "-f", "rawvideo",
                               "-pix_fmt", "rgb24", "-"],
                              capture_output=True, timeout=FFMPEG_SECONDS, check=True)
        size = 64 * 48 * 3
        data = done.stdout
        self.assertEqual(len(data) % size, 0)
        return [data[i:i + size] for i in range(0, len(data), size)]

    def picture_at(self, offset, look):
        """ombrith's PNG of the start picture at palette offset, as RGB."""
        self.run_ok("--from", "start.png", *look, "--palette-offset", repr(offset), "/Oview.png", "/S0")
        done = subprocess.run(["ffmpeg", "-v", "error", "-i", self.path("view.png"), "-f", "rawvideo",
                               "-pix_fmt", "rgb24", "-"],
                              capture_output=True, timeout=FFMPEG_SECONDS, check=True)
        os.remove(self.path("view.png"))
        return done.stdout

    def test_frame_k_is_the_picture_at_the_offset_k_times_the_rate_over_the_fps(self):
        self.run_ok(*START)
        # (colour options, the picture's own offset, rate): a quarter entry a
        # frame, so frames fall between entries and on them.
        for look, offset, rate in ((["--colour", "cycle"], 0.0, 2.5), (["--colour", "cycle"], 0.0, -2.5),
                                   (["--colour", "smooth", "--aa", "2", "--palette-offset", "7.5"], 7.5, 2.5),
                                   (["--colour", "histogram", "--palette", "ember"], 0.0, 2.5)):
            with self.subTest(look=look, rate=rate):
                self.run_ok("--from", "start.png", *look, "--video", "cycle.mp4", "--quality", "lossless",
                            "--cycle", str(rate), "--seconds", "1", "--fps", "10", "/S0")
                frames = self.frames("cycle.mp4")
                self.assertEqual(len(frames), 10)
                for k in (0, 3, 4, 9):
                    self.assertTrue(frames[k] == self.picture_at(offset + k * rate / 10, look),
                                    "frame %d differs from its picture" % k)
                self.assertNotEqual(frames[0], frames[3])

    def test_a_loop_is_whole_periods_and_its_last_frame_leads_into_the_first(self):
        self.run_ok(*START)
        # 40 entries a second: a period of 3 s, the nearest whole number of
        # them to 2 s; 30 frames at 10 a second.
        for rate in (40, -40):
            with self.subTest(rate=rate):
                self.run_ok("--from", "start.png", "--video", "loop.mp4", "--quality", "lossless", "--cycle",
                            str(rate), "--loop", "--seconds", "2", "--fps", "10", "/S0")
                frames = self.frames("loop.mp4")
                self.assertEqual(len(frames), 30)
                self.assertTrue(frames[0] == self.picture_at(0.0, []))
                # Frame 29 is a step short of a whole period: the next is frame 0.
                last = CYCLE * 29 / 30
                self.assertTrue(frames[29] == self.picture_at(last if rate > 0 else -last, []))

    def test_a_still_is_the_frame_the_video_holds_and_renders_again_from_its_file(self):
        self.run_ok(*START)
        cycle = ["--from", "start.png", "--colour", "smooth", "--video", "cycle.mp4", "--cycle", "2.5",
                 "--seconds", "1", "--fps", "10"]
        self.run_ok(*cycle, "--quality", "lossless", "/S0")
        frames = self.frames("cycle.mp4")
        for k in (0, 7):
            with self.subTest(k=k):
                self.run_ok(*cycle, "--still", str(k), "/S0")
                still = "cycle-frame-%d.png" % k
                self.assertTrue(frames[k] == self.picture_at_file(still), "still %d differs from its frame" % k)
                self.run_ok("--from", still, "/Oagain.png", "/S0")
                self.assertTrue(self.picture_at_file("again.png") == self.picture_at_file(still))

    def picture_at_file(self, name):
        done = subprocess.run(["ffmpeg", "-v", "error", "-i", self.path(name), "-f", "rawvideo",
                               "-pix_fmt", "rgb24", "-"],
                              capture_output=True, timeout=FFMPEG_SECONDS, check=True)
        return done.stdout

    def test_bad_values_are_refused_naming_the_option_and_nothing_is_written(self):
        self.run_ok(*START)
        video = ["--from", "start.png", "--video", "out.mp4"]
        cases = [
            (video + ["--cycle", "0"], "--cycle \"0\": needs a decimal number other than 0, from -120000 to 120000"),
            (video + ["--cycle", "-0"], "--cycle \"-0\""),
            (video + ["--cycle", "fast"], "--cycle \"fast\""),
            (video + ["--cycle", ""], "--cycle \"\""),
            (video + ["--cycle", "nan"], "--cycle \"nan\""),
            (video + ["--cycle", "inf"], "--cycle \"inf\""),
            (video + ["--cycle", "120001"], "--cycle \"120001\""),
            (video + ["--cycle=-120001"], "--cycle \"-120001\""),
            (video + ["--cycle"], "--cycle needs a value"),
            (["--from", "start.png", "--cycle", "5"], "--morph-to, --keyframes, --cycle and --loop need --video"),
            (["--from", "start.png", "--loop"], "--morph-to, --keyframes, --cycle and --loop need --video"),
            (video + ["--loop"], "--loop closes a morph or a colour cycle: it needs --morph-to, --keyframes or --cycle"),
            (video + ["--loop=yes", "--cycle", "5"], "--loop takes no value"),
            (video + ["--cycle", "5", "--zoom-to", "0,0,1"], "--cycle keeps the picture's view"),
            (video + ["--cycle", "5", "--ease"], "--cycle keeps the picture's view"),
            (video + ["--cycle", "1e-5", "--loop"], "--loop: the whole periods of the palette"),
            (video + ["--cycle", "5", "--seconds", "0.01"], "--seconds and --fps"),
            (video + ["--cycle", "5", "--frames", "3:300"], "--frames 3:300"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                self.assert_refused(args, named)


if __name__ == "__main__":
    unittest.main()
