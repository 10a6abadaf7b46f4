"""End-to-end tests of picture scores: the Score text after the pixels,
--min-score keeping only good finds, and --rank ordering pictures.
"""
import os
import re
import struct
import unittest

from PIL import Image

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
    def test_rank_orders_our_pictures_and_names_the_rest_on_standard_error(self):
        self.run_ok("--png", "--seed", SEED, "/N4", SIZE, "/S0")
        finds = self.pngs()
        scores = {name: keeping_test.text_of(self.path(name))["Score"] for name in finds}
        # An older picture without a Score is scored by rendering it again,
        # and shows "-" for the Lyapunov text it lacks.
        older, marked = finds[0], finds[1]
        keeping_test.rewritten(self.path(older), self.path("older.png"), drop=("Score", "Lyapunov"))
        keeping_test.rewritten(self.path(marked), self.path("marked.png"), Lyapunov="-0.125")
        Image.new("RGB", (3, 2)).save(self.path("foreign.png"))
        with open(self.path("notes.png"), "w") as f:
            f.write("not a picture")
        done = self.ombrith("--rank", self.folder, self.path("older.png"))
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = [line.split("\t") for line in done.stdout.decode().splitlines()]
        self.assertTrue(all(len(line) == 4 for line in lines), lines)
        got = {os.path.basename(line[3]): line for line in lines}
        self.assertEqual(sorted(got), sorted(finds + ["older.png", "marked.png"]))
        self.assertEqual(len(lines), len(finds) + 3)  # older.png named twice
        self.assertEqual(got["older.png"][0], scores[older])
        self.assertEqual(got["marked.png"][1], "-0.125")
        self.assertEqual(got["older.png"][1], "-")
        self.assertEqual(got[finds[2]][1], keeping_test.text_of(self.path(finds[2]))["Lyapunov"])
        for name in finds:
            self.assertEqual(got[name][0], scores[name])
            self.assertEqual(got[name][2], keeping_test.text_of(self.path(name))["Map"])
        values = [float(line[0]) for line in lines]
        self.assertEqual(values, sorted(values, reverse=True))
        err = done.stderr.decode()
        self.assertIn("foreign.png", err)
        self.assertIn("notes.png", err)
        self.assertEqual(err.count("\n"), 2, err)

    def test_rank_of_nothing_or_of_a_missing_file(self):
        done = self.ombrith("--rank")
        self.assertEqual(done.returncode, 2)
        done = self.ombrith("--rank", self.path("gone.png"))
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"gone.png", done.stderr)
        self.assertEqual(done.stdout, b"")


if __name__ == "__main__":
    unittest.main()
