"""End-to-end tests of a poster split in shards (--tiles with --shard).

Shards run in a shuffled order, one of them twice; the last to finish builds
the levels above the split level, and the same command without --shard (the
merge) then has nothing left to do: the folder must be the one a single
process writes, file for file and byte for byte, for PNG
and JPEG tiles. Running any of them again afterwards must write nothing:
every file keeps its inode and its modification time.
"""
import os
import shutil
import subprocess
import tempfile
import unittest

OMBRITH = os.environ["OMBRITH"]
CODE = "UIESNULXLARA"
VIEW = "/B-1.5,2.5,1,-2"
# 1000 x 700 in 17-pixel tiles: the split level (9, 30 x 21 subtrees) is
# below the top (10), its tiles' rows start at odd rows, and eight levels
# lie above it.
POSTER = ["/F" + CODE, VIEW, "/X1000,700", "/S0", "--tile-size", "17"]
SHARDS = 3
ORDER = [2, 0, 2, 1]


def files_under(folder):
    """Every file under folder by its path there, with its bytes."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def stamps_under(folder):
    """Every file's inode and modification time by its path."""
    stamps = {}
    for root, _, names in os.walk(folder):
        for name in names:
            st = os.stat(os.path.join(root, name))
            stamps[os.path.relpath(os.path.join(root, name), folder)] = (st.st_ino, st.st_mtime_ns)
    return stamps


class PosterShardsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="ombrith_poster_shards_")
        self.addCleanup(shutil.rmtree, self.folder)

    def ombrith(self, *args):
        done = subprocess.run([OMBRITH, *args], cwd=self.folder, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done

    def test_shards_and_the_merge_write_what_one_process_writes_and_a_retry_nothing(self):
        for fmt in ("png", "jpg"):
            with self.subTest(format=fmt):
                options = POSTER + ["--tile-format", fmt]
                self.ombrith(*options, "--tiles", "one" + fmt)
                sharded = os.path.join(self.folder, "sharded" + fmt)
                level0 = os.path.join(sharded, CODE + "_files", "0", "0_0." + fmt)
                for shard in ORDER:
                    self.assertFalse(os.path.exists(level0), "levels above built before every subtree was whole")
                    self.ombrith(*options, "--tiles", sharded, "--shard", "%d/%d" % (shard, SHARDS))
                # The last shard to finish saw every subtree whole and built the levels above.
                self.assertTrue(os.path.exists(level0))
                one = files_under(os.path.join(self.folder, "one" + fmt))
                self.assertEqual(sorted(one), sorted(files_under(sharded)))
                for path, data in files_under(sharded).items():
                    self.assertTrue(one[path] == data, path)
                before = stamps_under(sharded)
                for again in ([], ["--shard", "1/%d" % SHARDS]):
                    self.ombrith(*options, "--tiles", sharded, *again)
                    self.assertEqual(stamps_under(sharded), before, again)

    def test_a_merge_without_every_shard_renders_the_rest_itself(self):
        self.ombrith(*POSTER, "--tiles", "one")
        self.ombrith(*POSTER, "--tiles", "part", "--shard", "1/%d" % SHARDS)
        self.ombrith(*POSTER, "--tiles", "part")
        self.ombrith(*POSTER, "--tiles", "alone", "--shard", "0/1")
        for folder in ("part", "alone"):
            self.assertEqual(files_under(os.path.join(self.folder, "one")),
                             files_under(os.path.join(self.folder, folder)), folder)

    def test_a_shard_of_more_than_there_are_subtrees_writes_only_the_page(self):
        # 630 subtrees: shard 700 of 1000 has none.
        self.ombrith(*POSTER, "--tiles", "idle", "--shard", "700/1000")
        tiles = [name for _, _, names in os.walk(os.path.join(self.folder, "idle", CODE + "_files"))
                 for name in names]
        self.assertEqual(tiles, [])
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "idle", CODE + ".dzi")))


if __name__ == "__main__":
    unittest.main()
