"""Shards of one job run by real job engines on this machine: GNU parallel here
(-S :) and over ssh to a loopback sshd, and a Slurm job array. What the shards
leave, joined as the guide joins it, must be what one process leaves for the
whole job (--shard 0/1), byte for byte, logs aside: the pictures of a seeded
search, the frames of a video whose parts the concat demuxer joins, the tiles
of a poster the shards write into one folder.

Each shard runs in a folder of its own (shard-K), as on machines that share a
folder; the Slurm job runs docs/cluster/ombrith-array.sbatch, the very script
the README shows. OnThisMachine is quick and needs only parallel; the classes
over ssh and Slurm need root and the daemons' packages (CI has both) and skip
with the reason elsewhere.
"""
import dataclasses
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest

import daemons

try:
    import yaml
except ImportError:
    yaml = None

OMBRITH = os.environ["OMBRITH"]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ARRAY_SCRIPT = os.path.join(SOURCE, "docs", "cluster", "ombrith-array.sbatch")
MANIFEST = os.path.join(SOURCE, "docs", "cluster", "ombrith-job.yaml")
SHARDS = 4
# A whole job on an engine: generous, the machine may be compiling besides.
JOB_SECONDS = 600
# Files the runs write beside their outputs that are not outputs.
LOGS = ("OmbrithLog.txt",)
CODE = "UIESNULXLARA"


def shard_folders(top):
    """The shards' folders under top (shard-K), in shard order."""
    names = [name for name in os.listdir(top) if name.startswith("shard-")]
    return [os.path.join(top, name) for name in sorted(names, key=lambda name: int(name[len("shard-"):]))]


def files_in(folders):
    """Every output file under folders by its path inside its folder; a name
    two folders share must hold the same bytes in both."""
    found = {}
    for top in folders:
        for parent, _, names in os.walk(top):
            for name in names:
                if name in LOGS:
                    continue
                path = os.path.join(parent, name)
                with open(path, "rb") as f:
                    data = f.read()
                key = os.path.relpath(path, top)
                if found.setdefault(key, data) != data:
                    raise AssertionError(f"{key} differs between shards")
    return found


def search_outputs(top):
    """The files the shards under top left, by their paths in their folders."""
    return files_in(shard_folders(top))


def poster_outputs(top):
    """The poster the shards under top wrote together in top/poster."""
    return files_in([os.path.join(top, "poster")])


def joined_frames(top):
    """The video the parts under top's shard folders make, joined in shard
    order by FFmpeg's concat demuxer without encoding again, as a digest of
    each decoded frame (lossless frames are the renders)."""
    folders = shard_folders(top)
    parts = [os.path.join(top, name) for top in folders for name in sorted(os.listdir(top)) if name.endswith(".mp4")]
    if not parts:
        return {}
    listing = os.path.join(os.path.dirname(folders[0]), "parts.txt")
    with open(listing, "w") as f:
        f.writelines(f"file {shlex.quote(part)}\n" for part in parts)
    joined = os.path.join(os.path.dirname(folders[0]), "joined.mp4")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "concat", "-safe", "0", "-i", listing, "-c", "copy", joined],
                   stdin=subprocess.DEVNULL, check=True, capture_output=True, timeout=JOB_SECONDS)
    digests = subprocess.run(["ffmpeg", "-v", "error", "-i", joined, "-map", "0:v", "-f", "framemd5",
                              "-pix_fmt", "rgb24", "-"], stdin=subprocess.DEVNULL, check=True, capture_output=True,
                             timeout=JOB_SECONDS).stdout
    return {"frames": b"\n".join(line for line in digests.splitlines() if not line.startswith(b"#"))}


@dataclasses.dataclass
class Job:
    """A job split in shards: its options ({input} is the folder prepare
    ran in), how to make its input, what its runs leave under the folder
    that holds the shards' folders, joined, and whether the guide's merge
    run (the options without --shard) follows the shards."""
    name: str
    options: list
    outputs: object = search_outputs
    prepare: list = dataclasses.field(default_factory=list)
    merge: bool = False


# The video is lossless: its frames are the renders, so the parts, joined,
# must decode to the whole video's frames exactly.
JOBS = [
    Job("seeded search", ["--png", "--seed", "2026", "/N8", "/X64,48", "/S0"]),
    Job("video", ["--from", f"{{input}}/{CODE}.PNG", "--video", "zoom.mp4", "--zoom-to", "1.3,2.1,0.2,-0.4",
                  "--seconds", "2", "--fps", "6", "--quality", "lossless", "/S0"],
        outputs=joined_frames, prepare=[f"/F{CODE}", "/B-1.5,2.5,1,-2", "/X64,48", "--png", "/S0"]),
    # Every shard writes its subtrees of tiles into one poster folder beside
    # the shards' own; the last to finish builds the levels above, and the
    # merge run then finds nothing left to do.
    Job("poster", [f"/F{CODE}", "/B-1.5,2.5,1,-2", "/X300,200", "--tile-size", "17", "--tiles", "../poster", "/S0"],
        outputs=poster_outputs, merge=True),
]
SEARCH = JOBS[0]


class ShardedJobs(unittest.TestCase):
    """Runs a job's shards on an engine and one process for the whole job,
    in a new folder, and compares what they leave."""

    def setUp(self):
        if shutil.which("parallel") is None:
            self.skipTest("not installed: parallel (tools/install-deps installs it)")
        self.folder = tempfile.mkdtemp(prefix="ombrith_engines_")
        # A Slurm job or an ssh login may run as another user where the
        # engine maps users; here everyone may read the outputs.
        os.chmod(self.folder, 0o755)
        self.addCleanup(shutil.rmtree, self.folder)

    def check_job(self, job, run_shards):
        folder = os.path.join(self.folder, job.name.replace(" ", "-"))
        os.mkdir(folder)
        options = self.options(job, folder)
        run_shards(folder, options)
        if job.merge:
            self.run_whole(options, os.path.join(folder, "shard-0"))
        # One process for the whole job, laid out as one shard's folder.
        whole = os.path.join(folder, "whole")
        os.makedirs(os.path.join(whole, "shard-0"))
        self.run_whole([*options, "--shard", "0/1"], os.path.join(whole, "shard-0"))
        expected = job.outputs(whole)
        self.assertTrue(expected, "the whole job left no output")
        self.assertEqual(job.outputs(folder), expected)

    def run_whole(self, options, cwd):
        done = subprocess.run([OMBRITH, *options], cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=JOB_SECONDS)
        self.assertEqual(done.returncode, 0, done.stderr)

    def options(self, job, folder):
        if not job.prepare:
            return job.options
        made = os.path.join(folder, "input")
        os.mkdir(made)
        subprocess.run([OMBRITH, *job.prepare], cwd=made, stdin=subprocess.DEVNULL, check=True,
                       capture_output=True, timeout=JOB_SECONDS)
        return [option.replace("{input}", made) for option in job.options]

    def run_parallel(self, engine_options, folder, options):
        """GNU parallel runs shard {} of SHARDS in folder shard-{}."""
        command = (f"cd {shlex.quote(folder)} && mkdir -p shard-{{}} && cd shard-{{}} && "
                   f"{shlex.join([OMBRITH, *options])} --shard {{}}/{SHARDS}")
        done = subprocess.run(["parallel", "--will-cite", "--halt", "now,fail=1", *engine_options, command,
                               ":::", *map(str, range(SHARDS))],
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=JOB_SECONDS)
        self.assertEqual(done.returncode, 0, done.stderr)


class OnThisMachine(ShardedJobs):
    """parallel -S : (this machine), a small search: quick enough for every
    test run."""

    def test_search_shards_leave_the_whole_search(self):
        self.check_job(SEARCH, lambda folder, options: self.run_parallel(["-S", ":"], folder, options))


class OnThisMachineEveryJob(ShardedJobs):
    """parallel -S : with the other jobs, slower ones (make test-engines)."""

    def test_every_job_shards_leave_the_whole_job(self):
        for job in JOBS[1:]:
            with self.subTest(job.name):
                self.check_job(job, lambda folder, options: self.run_parallel(["-S", ":"], folder, options))


class OverSsh(ShardedJobs):
    """parallel -S 127.0.0.1 through the loopback sshd: each shard started by
    an ssh login, as on another machine sharing the folder."""

    @classmethod
    def setUpClass(cls):
        reason = daemons.missing(daemons.SSH_PROGRAMS + ("parallel",))
        if reason:
            raise unittest.SkipTest(reason)
        cls.sshd = daemons.LoopbackSshd()
        cls.addClassCleanup(cls.sshd.close)

    def test_every_job_shards_leave_the_whole_job(self):
        engine = ["--ssh", self.sshd.ssh_command(), "-S", "127.0.0.1"]
        for job in JOBS:
            with self.subTest(job.name):
                self.check_job(job, lambda folder, options: self.run_parallel(engine, folder, options))


class OnSlurm(ShardedJobs):
    """sbatch --array=0-3 --wait runs docs/cluster/ombrith-array.sbatch with
    the job's options; each task takes its shard from Slurm (--shard auto)."""

    @classmethod
    def setUpClass(cls):
        reason = daemons.missing(daemons.SLURM_PROGRAMS, user="munge")
        if reason:
            raise unittest.SkipTest(reason)
        cls.slurm = daemons.SingleNodeSlurm()
        cls.addClassCleanup(cls.slurm.close)

    def test_every_job_shards_leave_the_whole_job(self):
        for job in JOBS:
            with self.subTest(job.name):
                self.check_job(job, self.run_array)

    def run_array(self, folder, options):
        done = subprocess.run(["sbatch", f"--array=0-{SHARDS - 1}", "--wait", f"--chdir={folder}",
                               f"--output={folder}/slurm-%a.out", ARRAY_SCRIPT, *options],
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=JOB_SECONDS,
                              env=dict(self.slurm.env(), OMBRITH=OMBRITH))
        self.assertEqual(done.returncode, 0, done.stderr + self.task_outputs(folder) + daemons.tails(
            self.slurm.logs("slurmctld", "slurmd")))

    def task_outputs(self, folder):
        return daemons.tails(os.path.join(folder, f"slurm-{index}.out") for index in range(SHARDS))


class ClusterManifest(unittest.TestCase):
    """No cluster runs the Kubernetes manifest here; what can go wrong in it
    without one is checked: it parses, and each Indexed Job's shards are
    counted as its completions."""

    @unittest.skipIf(yaml is None, "not installed: python3-yaml (tools/install-deps installs it)")
    def test_indexed_jobs_split_in_as_many_shards_as_completions(self):
        with open(MANIFEST) as f:
            objects = list(yaml.safe_load_all(f))
        indexed = [o["spec"] for o in objects if o["kind"] == "Job" and o["spec"].get("completionMode") == "Indexed"]
        self.assertTrue(indexed)
        for job in indexed:
            command = " ".join(job["template"]["spec"]["containers"][0]["args"])
            self.assertIn(f"--shard auto/{job['completions']}", command)
            self.assertLessEqual(job["parallelism"], job["completions"])


if __name__ == "__main__":
    unittest.main()
