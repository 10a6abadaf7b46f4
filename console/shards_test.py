"""End-to-end tests of --shard: a seeded search and a zoom video split in
shards, run as separate processes into one folder in shuffled order and tried
again, leave the files of the one-process job; the scheduler's variables that
--shard auto reads, and what --shard refuses.
"""
import os
import random
import subprocess
import unittest

from PIL import Image

import ombrith_test

OMBRITH = ombrith_test.OMBRITH
FFMPEG_SECONDS = 120
LOG = "OmbrithLog.txt"
# A small seeded search; with /I+ and --npy every find has three files.
SEARCH = ["--png", "--seed", "77", "/N9", "/X40,30", "/I+", "--npy", "v.npy"]
# Info files carry the time they were written at: their names are compared, not their bytes.
TIMED = (".TXT", LOG)
SCHEDULER_VARIABLES = ("SLURM_ARRAY_TASK_ID", "SLURM_ARRAY_TASK_COUNT", "SLURM_ARRAY_TASK_MIN",
                       "SLURM_ARRAY_TASK_MAX", "SLURM_ARRAY_TASK_STEP", "JOB_COMPLETION_INDEX")


def mix(x):
    """The 32-bit bijection the guide gives for sub-run seeds."""
    x ^= x >> 16
    x = (x * 0x7feb352d) & 0xffffffff
    x ^= x >> 15
    x = (x * 0x846ca68b) & 0xffffffff
    x ^= x >> 16
    return x


def sub_run_seed(seed, item):
    return mix((mix(seed) + item) & 0xffffffff)


def draw_states(seed, draws=20000):
    """The generator states a search from seed draws its first sets from:
    each draw takes twelve outputs of state = state x 214013 + 2531011."""
    states, state = set(), seed
    for _ in range(draws):
        states.add(state)
        for _ in range(12):
            state = (state * 214013 + 2531011) & 0xffffffff
    return states


def seed_of(path):
    with Image.open(path) as picture:
        return int(picture.text["Seed"])


class Sharded(ombrith_test.InFolder):
    def ombrith(self, *args, folder=None, variables=None):
        env = {k: v for k, v in os.environ.items() if k not in SCHEDULER_VARIABLES}
        env.update(variables or {})
        return subprocess.run([OMBRITH, *args], cwd=folder or self.folder, stdin=subprocess.DEVNULL, env=env,
                              capture_output=True, timeout=600, start_new_session=True)

    def run_ok(self, *args, folder=None, variables=None):
        done = self.ombrith(*args, folder=folder, variables=variables)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode("latin-1")

    def subfolder(self, name):
        folder = self.path(name)
        os.makedirs(folder, exist_ok=True)
        return folder

    def contents(self, folder):
        """Each file's bytes by name; the timed ones by name alone."""
        found = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = None if name.endswith(TIMED) else f.read()
        return found

    def stamps(self, folder):
        """Each file's inode and time, which a file written again changes."""
        return {name: (os.stat(os.path.join(folder, name)).st_ino, os.stat(os.path.join(folder, name)).st_mtime_ns)
                for name in os.listdir(folder) if name != LOG}


class ShardedSearches(Sharded):
    def run_shards(self, options, count, folder, order_seed):
        order = list(range(count))
        random.Random(order_seed).shuffle(order)
        order.append(order[len(order) // 2])  # one shard tried again
        for index in order:
            self.run_ok(*options, "--shard", "%d/%d" % (index, count), "/S0", folder=folder)

    def test_shards_in_any_order_and_tried_again_leave_the_whole_jobs_files(self):
        cases = [
            ("plain", SEARCH, 4),
            ("more shards than sub-runs", SEARCH, 12),
            # Finds below the score leave no file: a retry scores them again, and drops them again.
            ("scored", ["--png", "--seed", "5", "/N6", "/X48,36", "--min-score", "35"], 3),
        ]
        for name, options, count in cases:
            with self.subTest(name):
                whole = self.subfolder(name + "-whole")
                out = self.run_ok(*options, "--shard", "0/1", "/S1", folder=whole)
                expected = self.contents(whole)
                pictures = [n for n in expected if n.endswith(".PNG")]
                limit = int([o for o in options if o.startswith("/N")][0][2:])
                self.assertEqual(len(pictures), limit, out)
                split = self.subfolder(name + "-split")
                self.run_shards(options, count, split, order_seed=count)
                self.assertEqual(self.contents(split).keys(), expected.keys())
                for file, data in self.contents(split).items():
                    self.assertTrue(data == expected[file], "%s differs from the one-process run's" % file)

    def test_each_find_is_its_draws_seed_and_renders_again_from_it(self):
        self.run_ok(*SEARCH, "--shard", "1/3", "/S0")
        seeds = {}
        for name in os.listdir(self.folder):
            if name.endswith(".PNG"):
                seeds[seed_of(self.path(name))] = name
        # Shard 1 of 3 runs sub-runs 1, 4 and 7; each find's Seed is the
        # generator state its set was drawn from, a whole number of
        # twelve-output draws along its sub-run's walk.
        self.assertEqual(len(seeds), 3)
        walks = [draw_states(sub_run_seed(77, j)) for j in (1, 4, 7)]
        for seed in seeds:
            self.assertTrue(any(seed in walk for walk in walks), seed)
        for seed, name in seeds.items():
            again = self.subfolder("again-%d" % seed)
            self.run_ok("--png", "--seed", str(seed), "/N1", "/X40,30", "/S0", "/I+", "--npy", "v.npy",
                        folder=again)
            self.assertEqual(self.read(name), self.read(os.path.join(os.path.basename(again), name)))

    def test_a_shard_tried_again_rewrites_nothing_whole_and_makes_what_is_missing(self):
        first = self.run_ok(*SEARCH, "--shard", "2/4", "/S1")
        made = self.generated(first)
        self.assertEqual(made, 2)  # sub-runs 2 and 6 of 9
        before = self.stamps(self.folder)
        again = self.run_ok(*SEARCH, "--shard", "2/4", "/S1")
        self.assertEqual(self.stamps(self.folder), before)
        self.assertEqual(self.generated(again), 0)
        self.assertEqual(again.count("Already on disk..."), 2, again)
        self.assertIn("Finds already on disk: 2\n", again)
        # A find missing one of its files is made again, whole; the other is left alone.
        npy = sorted(n for n in before if n.endswith(".npy"))[0]
        picture = npy.split(".")[1] + ".PNG"
        kept = self.read(picture)
        os.remove(self.path(npy))
        third = self.run_ok(*SEARCH, "--shard", "2/4", "/S1")
        self.assertEqual(self.generated(third), 1)
        self.assertIn("Finds already on disk: 1\n", third)
        after = self.stamps(self.folder)
        self.assertEqual(self.read(picture), kept)
        for name, stamp in before.items():
            if picture[:-4] not in name:
                self.assertEqual(after[name], stamp, name)


class ShardAuto(Sharded):
    def test_scheduler_variables_name_the_shard(self):
        options = ["--png", "--seed", "9", "/N6", "/X32,24", "/S0"]
        cases = [
            ("slurm", "auto", {"SLURM_ARRAY_TASK_ID": "2", "SLURM_ARRAY_TASK_COUNT": "3"}, "2/3"),
            ("slurm from 4", "auto", {"SLURM_ARRAY_TASK_ID": "5", "SLURM_ARRAY_TASK_MIN": "4",
                                      "SLURM_ARRAY_TASK_MAX": "6"}, "1/3"),
            ("slurm step", "auto", {"SLURM_ARRAY_TASK_ID": "8", "SLURM_ARRAY_TASK_MIN": "0",
                                    "SLURM_ARRAY_TASK_MAX": "8", "SLURM_ARRAY_TASK_STEP": "4",
                                    "SLURM_ARRAY_TASK_COUNT": "3"}, "2/3"),
            ("kubernetes", "auto/3", {"JOB_COMPLETION_INDEX": "1"}, "1/3"),
        ]
        for name, value, variables, explicit in cases:
            with self.subTest(name):
                given = self.subfolder(name + "-given")
                self.run_ok(*options, "--shard", explicit, folder=given)
                auto = self.subfolder(name + "-auto")
                self.run_ok(*options, "--shard", value, folder=auto, variables=variables)
                expected = self.contents(given)
                self.assertEqual(len([n for n in expected if n.endswith(".PNG")]), 2)
                self.assertEqual(self.contents(auto), expected)

    def test_missing_or_bad_variables_are_one_line_naming_them(self):
        cases = [
            ("auto", {}, "neither SLURM_ARRAY_TASK_ID (Slurm) nor JOB_COMPLETION_INDEX (Kubernetes) is set"),
            ("auto", {"SLURM_ARRAY_TASK_ID": "one", "SLURM_ARRAY_TASK_COUNT": "3"},
             "SLURM_ARRAY_TASK_ID=\"one\" is not a whole number"),
            ("auto", {"SLURM_ARRAY_TASK_ID": "3", "SLURM_ARRAY_TASK_COUNT": "3"}, "task 3 of 3"),
            ("auto", {"SLURM_ARRAY_TASK_ID": "3"}, "SLURM_ARRAY_TASK_COUNT"),
            ("auto/4", {"SLURM_ARRAY_TASK_ID": "1", "SLURM_ARRAY_TASK_COUNT": "3"}, "not 4"),
            ("auto", {"JOB_COMPLETION_INDEX": "1"}, "give it as --shard auto/N"),
            ("auto/4", {"JOB_COMPLETION_INDEX": "4"}, "JOB_COMPLETION_INDEX=4 is not below"),
            ("auto/4", {"JOB_COMPLETION_INDEX": "-1"}, "JOB_COMPLETION_INDEX=\"-1\""),
            ("auto", {"JOB_COMPLETION_INDEX": "0", "SLURM_ARRAY_TASK_ID": "1", "SLURM_ARRAY_TASK_COUNT": "2"},
             "SLURM_ARRAY_TASK_ID gives shard 1/2 and JOB_COMPLETION_INDEX gives 0/2"),
        ]
        for value, variables, said in cases:
            with self.subTest(value=value, variables=variables):
                done = self.ombrith("--png", "--seed", "1", "/N4", "--shard", value, variables=variables)
                self.assertEqual(done.returncode, 2)
                line = done.stderr.decode()
                self.assertTrue(line.startswith("ombrith: --shard %s: " % value) and line.count("\n") == 1, line)
                self.assertIn(said, line)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(os.listdir(self.folder), [])


class ShardRefusals(Sharded):
    def test_what_cannot_be_split_is_refused_before_anything_is_written(self):
        with open(self.path("some.png"), "wb") as f:
            f.write(b"not a picture")
        cases = [
            (["--shard", "2/2", "--seed", "1"], "--shard \"2/2\": needs K/N"),
            (["--shard", "1/x", "--seed", "1"], "--shard \"1/x\": needs K/N"),
            (["--shard", "0/2"], "--shard needs --seed S"),
            (["--shard", "0/2", "--seed", "1", "/FUIESNULXLARA"], "this run renders one picture"),
            (["--shard", "0/2", "--seed", "1", "/R-", "/FUIESNULXLARA"], "this run renders one picture"),
        ]
        for args, said in cases:
            with self.subTest(args=args):
                done = self.ombrith(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                line = done.stderr.decode()
                self.assertTrue(line.startswith("ombrith: ") and line.count("\n") == 1, line)
                self.assertIn(said, line)
                self.assertEqual(sorted(os.listdir(self.folder)), ["some.png"])


# A small zoom, its colours kept bit for bit (lossless) so that joined parts
# can be compared with the whole frame by frame.
VIDEO_START = ["/FUIESNULXLARA", "/B-1.5,2.5,1,-2", "/X32,24", "--png", "/Ostart.png", "/S0"]
VIDEO = ["--from", "start.png", "--zoom-to", "1.3,2.1,0.2,-0.4", "--seconds", "1.1", "--fps", "10", "/S0"]


class ShardedVideos(Sharded):
    def frames(self, name, folder=None):
        """Every frame of the video, decoded to RGB by ffmpeg, one string."""
        done = subprocess.run(["ffmpeg", "-v", "error", "-i", name, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                              cwd=folder or self.folder, capture_output=True, timeout=FFMPEG_SECONDS, check=True)
        return done.stdout

    def test_parts_joined_decode_to_the_whole_videos_frames(self):
        self.run_ok(*VIDEO_START)
        lossless = VIDEO + ["--quality", "lossless"]
        self.run_ok(*lossless, "--video", "whole.mp4")
        order = [2, 0, 3, 1, 2]  # one shard tried again
        for index in order:
            self.run_ok(*lossless, "--video", "zoom.mp4", "--shard", "%d/4" % index)
        parts = sorted(n for n in os.listdir(self.folder) if n.startswith("zoom.part-"))
        self.assertEqual(parts, ["zoom.part-%d-of-4.mp4" % k for k in range(4)])
        with open(self.path("parts.txt"), "w") as f:
            f.writelines("file '%s'\n" % p for p in parts)
        subprocess.run(["ffmpeg", "-v", "error", "-f", "concat", "-i", "parts.txt", "-c", "copy", "joined.mp4"],
                       cwd=self.folder, timeout=FFMPEG_SECONDS, check=True)
        whole = self.frames("whole.mp4")
        self.assertEqual(len(whole), 11 * 32 * 24 * 3)
        self.assertTrue(self.frames("joined.mp4") == whole, "the joined parts' frames are not the whole's")

    def test_a_part_is_what_frames_gives_for_its_share_and_is_not_made_twice(self):
        self.run_ok(*VIDEO_START)
        # 11 frames in 3 shards: 0 to 2, 3 to 6, 7 to 10.
        said = self.ombrith(*VIDEO, "--video", "zoom.mp4", "--shard", "1/3", "/S1").stderr.decode()
        self.run_ok(*VIDEO, "--video", "frames.mp4", "--frames", "3:6")
        self.assertEqual(self.read("zoom.part-1-of-3.mp4"), self.read("frames.mp4"), said)
        before = self.stamps(self.folder)
        again = self.ombrith(*VIDEO, "--video", "zoom.mp4", "--shard", "1/3", "/S1")
        self.assertEqual(again.returncode, 0)
        self.assertEqual(self.stamps(self.folder), before)
        self.assertIn("zoom.part-1-of-3.mp4 (frames 3 to 6) is on disk already", again.stderr.decode())

    def test_part_names_sort_and_a_shard_without_frames_writes_nothing(self):
        self.run_ok(*VIDEO_START)
        self.run_ok(*VIDEO, "--video", "v.webm", "--shard", "10/12")
        self.assertIn("v.part-10-of-12.webm", os.listdir(self.folder))
        done = self.ombrith(*VIDEO, "--video", "v.mp4", "--shard", "0/12", "/S1")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("shard 0/12 has no frame of the 11: no part written", done.stderr.decode())
        self.assertEqual(sorted(n for n in os.listdir(self.folder) if n.startswith("v.")), ["v.part-10-of-12.webm"])

    def test_frames_and_shard_are_refused_together(self):
        self.run_ok(*VIDEO_START)
        done = self.ombrith(*VIDEO, "--video", "v.mp4", "--frames", "0:3", "--shard", "0/2")
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr.decode(),
                         "ombrith: --shard chooses each part's frames, and --frames names them: give one of them\n")
        self.assertEqual(sorted(os.listdir(self.folder)), [LOG, "start.png"])


if __name__ == "__main__":
    unittest.main()
