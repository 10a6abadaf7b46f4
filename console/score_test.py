"""End-to-end tests of picture scores: the Score text after the pixels,
--min-score keeping only good finds, and --rank ordering pictures.
"""
import os
import re
import struct
import unittest

from PIL import Image, PngImagePlugin

import keeping_test
import ombrith_test

SEED = "11"
SIZE = "/X80,60"
BELOW = re.compile(r"Finds below the score: (\d+)\n")


def chunk_kinds(path):
    """The type of every chunk, in file order."""
    with open(path, "rb") as f:
        data = f.read()
    kinds, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        kinds.append(kind.decode())
        at += 12 + length
    return kinds


def score_of(path):
    return float(keeping_test.text_of(path)["Score"])


class Scores(keeping_test.KeepingAFind):
    def test_the_score_is_a_text_after_the_pixels_and_names_no_summary_line(self):
        out = self.run_ok("--png", "--seed", SEED, "/N2", SIZE, "/S1")
        self.assertNotIn("Finds below the score", out)
        for name in self.pngs():
            kinds = chunk_kinds(self.path(name))
            self.assertLess(kinds.index("IDAT"), len(kinds) - 1 - kinds[::-1].index("tEXt"))
            self.assertRegex(keeping_test.text_of(self.path(name))["Score"], r"^\d{1,3}\.\d\d$")

    def test_min_score_keeps_the_finds_at_or_above_it_and_stops_at_n(self):
        # Every find of the seed, kept, and their scores.
        everything = os.path.join(self.folder, "all")
        os.mkdir(everything)
        order = re.findall(r"Writing\.\.\.(\S+)\n",
                           self.run_ok("--png", "--seed", SEED, "/N12", SIZE, "/S1", folder=everything))
        scores = {name: score_of(os.path.join(everything, name)) for name in order}
        least = sorted(scores.values())[len(scores) // 2]
        good = [name for name in order if scores[name] >= least]
        out = self.run_ok("--png", "--seed", SEED, "/N3", SIZE, "/S1", "--min-score", str(least))
        # The seed's finds come in the same order: the first three good ones
        # are kept, byte for byte, and the others up to the third dropped.
        self.assertEqual(sorted(self.pngs()), sorted(good[:3]), out)
        for name in good[:3]:
            with open(os.path.join(everything, name), "rb") as f:
                self.assertEqual(self.read(name), f.read())
        dropped = order.index(good[2]) + 1 - 3
        self.assertGreater(dropped, 0)
        self.assertEqual(int(BELOW.search(out).group(1)), dropped)
        self.assertEqual(out.count(": picture not kept\n"), dropped)
        self.assertEqual(self.generated(out), 3)
        self.assertNotIn("Error", out)

    def test_bad_min_score_values_are_refused_before_anything_is_written(self):
        for args in (["--png", "--min-score", "101"], ["--png", "--min-score", "x"], ["--min-score", "5"],
                     ["--png", "/FUIESNULXLARA", "/X64,48", "--min-score", "5"]):
            done = self.ombrith(*args, "/N1")
            self.assertEqual(done.returncode, 2, args)
            self.assertIn(b"--min-score", done.stderr)
            self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
            self.assertEqual(done.stdout, b"", args)
            self.assertEqual(self.files(), [])


class Ranking(keeping_test.KeepingAFind):
    def rank(self, *args):
        """Lines of --rank, split at tabs, and its standard error."""
        done = self.ombrith(*args)
        lines = [line.split("\t") for line in done.stdout.decode().splitlines()]
        self.assertTrue(all(len(line) == 4 for line in lines), lines)
        return done, lines

    def test_rank_orders_our_pictures_and_names_the_rest_on_standard_error(self):
        self.run_ok("--png", "--seed", SEED, "/N4", SIZE, "/S0")
        finds = self.pngs()
        scores = {name: keeping_test.text_of(self.path(name))["Score"] for name in finds}
        # An older picture without a Score is listed last with "-", and shows
        # "-" for the Lyapunov text it lacks.
        older, marked = finds[0], finds[1]
        keeping_test.rewritten(self.path(older), self.path("older.png"), drop=("Score", "Lyapunov"))
        keeping_test.rewritten(self.path(marked), self.path("marked.png"), Lyapunov="-0.125")
        Image.new("RGB", (3, 2)).save(self.path("foreign.png"))
        with open(self.path("notes.png"), "w") as f:
            f.write("not a picture")
        done, lines = self.rank("/S0", "--rank", self.folder, self.path("older.png"))
        self.assertEqual(done.returncode, 0, done.stderr)
        got = {os.path.basename(line[3]): line for line in lines}
        self.assertEqual(sorted(got), sorted(finds + ["older.png", "marked.png"]))
        self.assertEqual(len(lines), len(finds) + 3)  # older.png named twice
        self.assertEqual([os.path.basename(line[3]) for line in lines[-2:]], ["older.png"] * 2)
        self.assertEqual(got["older.png"][:2], ["-", "-"])
        self.assertEqual(got["marked.png"][1], "-0.125")
        self.assertEqual(got[finds[2]][1], keeping_test.text_of(self.path(finds[2]))["Lyapunov"])
        for name in finds:
            self.assertEqual(got[name][0], scores[name])
            self.assertEqual(got[name][2], keeping_test.text_of(self.path(name))["Map"])
        values = [float(line[0]) for line in lines[:-2]]
        self.assertEqual(values, sorted(values, reverse=True))
        err = done.stderr.decode()
        self.assertIn("foreign.png", err)
        self.assertIn("notes.png", err)
        self.assertEqual(err.count("\n"), 2, err)
        # --rescore renders it again to score it, as it was scored when written.
        done, lines = self.rank("/S0", "--rescore", "--rank", self.path("older.png"))
        self.assertEqual(lines, [[scores[older], "-", keeping_test.text_of(self.path(older))["Map"],
                                  self.path("older.png")]])

    def test_a_picture_without_a_score_costs_a_render_only_when_asked_and_shows_its_progress(self):
        # A file of a few kilobytes claiming 4096 x 4096 pixels smoothed 8 x 8,
        # with no Score: a render of 1 billion samples if it were scored as
        # smoothed. Without --rescore it is listed, not rendered.
        self.run_ok("--png", "/FUIESNULXLARA", "/X64,48", "/Osmall.png", "/S0")
        texts = keeping_test.text_of(self.path("small.png"))
        info = PngImagePlugin.PngInfo()
        for key, value in dict(texts, Size="4096,4096", Smoothing="8").items():
            if key != "Score":
                info.add_text(key, value)
        Image.new("RGB", (4096, 4096)).save(self.path("claims.png"), pnginfo=info)
        self.assertLess(os.path.getsize(self.path("claims.png")), 100000)
        done, lines = self.rank("--rank", self.path("claims.png"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(lines, [["-", texts["Lyapunov"], "UIESNULXLARA", self.path("claims.png")]])
        err = done.stderr.decode()
        self.assertRegex(err, r"^Reading 1 file: Each '\.' is 10% Complete:\.\n")
        self.assertIn('1 picture without a Score text listed last with "-" (--rescore', err)
        # Asked to, it scores one sample a pixel, each dot a tenth of the rows;
        # and the picture smoothed or not scores the same.
        keeping_test.rewritten(self.path("small.png"), self.path("old.png"), drop=("Score",), Smoothing="3")
        for level in ("/S1", "/S2", "/S0"):
            done, lines = self.rank(level, "--rescore", "--rank", self.path("old.png"))
            self.assertEqual(lines[0][0], texts["Score"])
            err = done.stderr.decode()
            if level == "/S0":
                self.assertEqual(err, "")
            else:
                self.assertEqual(err, "Reading 1 file: Each '.' is 10% Complete:.\n"
                                      "Scoring " + self.path("old.png") + " again at 64 x 48 (1 of 1): "
                                      "Each '.' is 10% Complete:" + "." * 12 + "\n")

    def test_rank_prints_the_numbers_it_read_and_no_text_of_a_file_acts(self):
        self.run_ok("--png", "/FUIESNULXLARA", "/X64,48", "/Oplain.png", "/S0")
        texts = keeping_test.text_of(self.path("plain.png"))
        forged = "0.5\t-\tAAAAAAAAAAAA\tforged.png\n100.00\t0\tAAAAAAAAAAAA\tx.png\x1b]0;owned\x07\x1b[2J"
        name = "odd\x1b[31m\tname\n.png"
        keeping_test.rewritten(self.path("plain.png"), self.path(name), Lyapunov=forged)
        keeping_test.rewritten(self.path("plain.png"), self.path("decimals.png"), Score="56.6", Lyapunov="-0.1250")
        done, lines = self.rank("--rank", self.folder)
        out, err = done.stdout.decode(), done.stderr.decode()
        self.assertEqual(done.returncode, 0, err)
        self.assertEqual(len(lines), 3, out)
        got = {os.path.basename(line[3]): line for line in lines}
        self.assertEqual(got["decimals.png"][:2], ["56.60", "-0.125"])
        self.assertEqual(got["plain.png"][:2], [texts["Score"], texts["Lyapunov"]])
        shown = "odd\\x1b[31m\\tname\\n.png"
        self.assertEqual(got[shown][:2], [texts["Score"], "-"])
        self.assertIn(shown + ": Lyapunov text \"0.5\\t-\\tAAAAAAAAAAAA\\tforged.png\\n100.00\\t0", err)
        # --from's warning about the same text, and the file's name.
        warned = self.ombrith("--from", self.path(name), "/Oagain.png", "/S0")
        self.assertEqual(warned.returncode, 0, warned.stderr)
        for text in (out, err, warned.stderr.decode()):
            self.assertNotIn("\x1b", text)
            self.assertNotIn("\x07", text)
        self.assertIn("is not a number: passed over", warned.stderr.decode())
        self.assertEqual(warned.stderr.count(b"\n"), 1, warned.stderr)

    def test_a_map_whose_jacobian_is_zero_ranks_with_minus_infinity(self):
        # x' = 1.2 + 1.2 x*x, y' = 0: its Jacobian at the origin is zero.
        self.run_ok("--png", "/FYMYMMMMMMMMM", "/X64,48", "/B-3,4,2,-1", "/S0")
        done, lines = self.rank("/S0", "--rank", self.path("YMYMMMMMMMMM.PNG"))
        self.assertEqual(lines[0][1:3], ["-inf", "YMYMMMMMMMMM"])

    def test_rank_of_nothing_or_of_a_missing_file(self):
        done = self.ombrith("--rank")
        self.assertEqual(done.returncode, 2)
        done = self.ombrith("/S1", "--rescore", "--rank")
        self.assertEqual(done.returncode, 2)
        done = self.ombrith("--rank", self.path("gone.png"))
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"gone.png", done.stderr)
        self.assertEqual(done.stdout, b"")
        # Only /Sn and --rescore come before --rank; elsewhere both are
        # options the program does not know.
        for args in (["--png", "--rank", "."], ["/X10", "--rank", "."], ["pic", "--rank", "."], ["--rank=."],
                     ["--rescore=1", "--rank", "."], ["--rescore"], ["--rescore", "/S2"]):
            with self.subTest(args):
                done = self.ombrith(*args)
                self.assertEqual(done.returncode, 0)
                self.assertTrue(done.stdout.startswith(b"Durediv Ededovovu 1.6 Usage:\n"), done.stdout)
                self.assertEqual(done.stderr, b"")
        # After it, every argument is a file.
        done = self.ombrith("--rank", "--rescore")
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"--rescore: ", done.stderr)
        done = self.ombrith("/S0", "--rank", "--help", "/Z", "--png")
        self.assertEqual((done.returncode, done.stdout), (1, b""))
        self.assertEqual([line.split(b":")[1] for line in done.stderr.splitlines()], [b" --help", b" /Z", b" --png"])


class ScoresAndSmoothing(keeping_test.KeepingAFind):
    def test_smoothing_changes_a_score_by_at_most_a_point(self):
        view = ["/FUIESNULXLARA", "/B-1.5,2.5,1,-2", "/X160,120", "--png", "/S0"]
        self.run_ok(*view, "/Oplain.png")
        plain = score_of(self.path("plain.png"))
        for n in range(1, 9):
            self.run_ok(*view, "--aa", str(n), "/Oaa%d.png" % n)
            self.assertLessEqual(abs(score_of(self.path("aa%d.png" % n)) - plain), 1.0, n)


if __name__ == "__main__":
    unittest.main()
