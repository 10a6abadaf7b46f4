"""Real job engines on this machine, for the tests that run shards on them:
a loopback sshd for GNU parallel's -S, and a single-node Slurm (munged,
slurmctld, slurmd).

Each engine lives in a temporary folder of its own: its configuration, keys,
sockets, state and logs, on free ports of 127.0.0.1, so nothing of the
machine's own set-up is read or changed (the one exception: sshd insists on
its privilege separation folder, /run/sshd, which is made when missing). Every
daemon runs in the foreground as a child of the test, is waited for until it
answers (a generous deadline, never a fixed sleep), and is stopped by its own
pid when the engine closes, also when starting failed half way. The daemons
must start as root; Missing() says why an engine cannot run here, so a test
can skip with that reason on a developer's machine while CI, which runs as
root with the packages installed, runs it.
"""
import os
import pwd
import shutil
import socket
import subprocess
import tempfile
import time

# How long a daemon may take to answer, or a stopped one to end: generous,
# since the machine may be busy with a parallel build.
START_SECONDS = 60
STOP_SECONDS = 30

SSH_PROGRAMS = ("/usr/sbin/sshd", "ssh", "ssh-keygen")
SLURM_PROGRAMS = ("/usr/sbin/munged", "munge", "unmunge", "/usr/sbin/slurmctld", "/usr/sbin/slurmd",
                  "sbatch", "sinfo")


def missing(programs, user=None):
    """Why these programs cannot run as daemons here (not root, a program or
    the user account absent), or None when they can."""
    if os.geteuid() != 0:
        return "the engines' daemons start as root"
    absent = [p for p in programs if shutil.which(p) is None]
    if absent:
        return "not installed: " + ", ".join(absent) + " (tools/install-deps installs them)"
    if user is not None:
        try:
            pwd.getpwnam(user)
        except KeyError:
            return f"no user {user}"
    return None


def free_port():
    """A TCP port of 127.0.0.1 that nothing listens on now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(ready, what, process, *logs):
    """Polls ready() until it holds; fails with the daemon's logs when the
    deadline passes or the daemon ends first."""
    deadline = time.monotonic() + START_SECONDS
    while not ready():
        if process is not None and process.poll() is not None:
            raise RuntimeError(f"{what} ended with status {process.returncode}\n{tails(logs)}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} not ready after {START_SECONDS} s\n{tails(logs)}")
        time.sleep(0.1)


def tails(paths, lines=40):
    """The last lines of each of these logs that exists, for a failure's message."""
    text = ""
    for path in paths:
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                text += f"== {path}\n" + "".join(f.readlines()[-lines:])
    return text


def succeeds(argv, env=None):
    return subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, env=env, timeout=STOP_SECONDS).returncode == 0


class Engine:
    """A temporary folder and the daemons started in it, newest stopped first."""

    def __init__(self, prefix):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        # Daemons running as other users (munge) must reach their own subfolder.
        os.chmod(self.folder, 0o755)
        self.processes = []

    def path(self, *names):
        return os.path.join(self.folder, *names)

    def write(self, name, text, mode=0o644):
        with open(self.path(name), "w") as f:
            f.write(text)
        os.chmod(self.path(name), mode)
        return self.path(name)

    def start(self, argv, log, **popen):
        """Starts one daemon in the foreground, its output appended to log."""
        with open(log, "ab") as out:
            process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                       **popen)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        self.processes = []
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.close()


def stop(process):
    """Ends one daemon by its pid: SIGTERM, then SIGKILL past the deadline."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=STOP_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class LoopbackSshd(Engine):
    """sshd on a free port of 127.0.0.1 with its own host key, letting in
    root with a client key made here. ssh_command() is the client command
    (port, key, no questions, a known-hosts file of its own) for GNU
    parallel's --ssh."""

    def __init__(self):
        super().__init__("ombrith_sshd_")
        try:
            self.port = free_port()
            self.key = self.path("client_key")
            for key in (self.path("host_key"), self.key):
                subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key], check=True,
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=STOP_SECONDS)
            shutil.copyfile(self.key + ".pub", self.path("authorized_keys"))
            config = self.write("sshd_config", "\n".join([
                f"Port {self.port}",
                "ListenAddress 127.0.0.1",
                f"HostKey {self.path('host_key')}",
                f"AuthorizedKeysFile {self.path('authorized_keys')}",
                f"PidFile {self.path('sshd.pid')}",
                "PermitRootLogin prohibit-password",
                "PubkeyAuthentication yes",
                "PasswordAuthentication no",
                "KbdInteractiveAuthentication no",
                "UsePAM no",
                # The keys lie under /tmp, which anyone may write to.
                "StrictModes no",
                "", ]))
            os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
            log = self.path("sshd.log")
            daemon = self.start(["/usr/sbin/sshd", "-D", "-e", "-f", config], log)
            wait_until(lambda: succeeds(self.ssh_command().split() + ["127.0.0.1", "true"]), "sshd", daemon, log)
        except BaseException:
            self.close()
            raise

    def ssh_command(self):
        return " ".join(["ssh", "-p", str(self.port), "-i", self.key, "-o", "IdentitiesOnly=yes",
                         "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=no",
                         "-o", f"UserKnownHostsFile={self.path('known_hosts')}", "-o", "LogLevel=ERROR"])


class SingleNodeSlurm(Engine):
    """Slurm on this machine alone: munged as the munge user with a key made
    here, then slurmctld and slurmd as root, with a slurm.conf of its own
    whose one node is this host (as slurmd -C describes it) at 127.0.0.1.
    env() is the environment for sbatch, squeue and the rest."""

    def __init__(self):
        super().__init__("ombrith_slurm_")
        try:
            self.start_munge()
            self.start_slurm()
        except BaseException:
            self.close()
            raise

    def env(self):
        return dict(os.environ, SLURM_CONF=self.path("slurm.conf"))

    def start_munge(self):
        munge = pwd.getpwnam("munge")
        folder = self.path("munge")
        os.mkdir(folder)
        # Anyone may talk to the socket; only munge may write here.
        os.chmod(folder, 0o755)
        os.chown(folder, munge.pw_uid, munge.pw_gid)
        key = os.path.join(folder, "munge.key")
        with open(key, "wb") as f:
            f.write(os.urandom(1024))
        os.chown(key, munge.pw_uid, munge.pw_gid)
        os.chmod(key, 0o400)
        self.munge_socket = os.path.join(folder, "munge.socket")
        log = os.path.join(folder, "munged.log")
        out = self.path("munged.out")
        daemon = self.start(["/usr/sbin/munged", "--foreground", f"--socket={self.munge_socket}",
                             f"--key-file={key}", f"--pid-file={folder}/munged.pid", f"--log-file={log}",
                             f"--seed-file={folder}/munged.seed"],
                            out, user=munge.pw_uid, group=munge.pw_gid, extra_groups=[])
        wait_until(self.munge_answers, "munged", daemon, out, log)

    def munge_answers(self):
        if not os.path.exists(self.munge_socket):
            return False
        credential = subprocess.run(["munge", "-n", "-S", self.munge_socket], stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=STOP_SECONDS)
        return credential.returncode == 0 and subprocess.run(
            ["unmunge", "-S", self.munge_socket], input=credential.stdout, capture_output=True,
            timeout=STOP_SECONDS).returncode == 0

    def start_slurm(self):
        node = subprocess.run(["/usr/sbin/slurmd", "-C"], stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, check=True, timeout=STOP_SECONDS).stdout.splitlines()[0]
        self.node = node.split()[0].removeprefix("NodeName=")
        for name in ("state", "spool"):
            os.mkdir(self.path(name))
        self.write("slurm.conf", "\n".join([
            "ClusterName=ombrith",
            f"SlurmctldHost={self.node}(127.0.0.1)",
            "SlurmUser=root",
            "SlurmdUser=root",
            f"SlurmctldPort={free_port()}",
            f"SlurmdPort={free_port()}",
            "AuthType=auth/munge",
            "CredType=cred/munge",
            f"AuthInfo=socket={self.munge_socket}",
            f"StateSaveLocation={self.path('state')}",
            f"SlurmdSpoolDir={self.path('spool')}",
            f"SlurmctldPidFile={self.path('slurmctld.pid')}",
            f"SlurmdPidFile={self.path('slurmd.pid')}",
            f"SlurmctldLogFile={self.path('slurmctld.log')}",
            f"SlurmdLogFile={self.path('slurmd.log')}",
            "ProctrackType=proctrack/linuxproc",
            "TaskPlugin=task/none",
            "JobAcctGatherType=jobacct_gather/none",
            "AccountingStorageType=accounting_storage/none",
            "JobCompType=jobcomp/none",
            "SelectType=select/cons_tres",
            "SelectTypeParameters=CR_Core",
            "MpiDefault=none",
            "ReturnToService=2",
            # A single node answers at once; the defaults' minutes would only
            # hide a fault.
            "SlurmdTimeout=30",
            f"{node} NodeAddr=127.0.0.1 State=UNKNOWN",
            f"PartitionName=shards Nodes={self.node} Default=YES MaxTime=INFINITE State=UP",
            "", ]))
        controller = self.start(["/usr/sbin/slurmctld", "-D", "-i"], self.path("slurmctld.out"), env=self.env())
        wait_until(lambda: self.node_state() is not None, "slurmctld", controller, *self.logs("slurmctld"))
        node_daemon = self.start(["/usr/sbin/slurmd", "-D", "-N", self.node], self.path("slurmd.out"),
                                 env=self.env())
        wait_until(lambda: self.node_state() == "idle", "slurmd", node_daemon, *self.logs("slurmd", "slurmctld"))

    def node_state(self):
        done = subprocess.run(["sinfo", "-h", "-N", "-o", "%T"], stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, env=self.env(), timeout=STOP_SECONDS)
        return done.stdout.strip() if done.returncode == 0 else None

    def logs(self, *daemons):
        """The output and log files of these daemons (slurmctld, slurmd)."""
        return [self.path(f"{daemon}.{kind}") for daemon in daemons for kind in ("out", "log")]
