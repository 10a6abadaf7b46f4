"""The terminal after ombrith is killed in the middle of a picture.

A random run switches its terminal to single keys without echo; whatever
signal ends it (SIGTERM, SIGHUP, or SIGINT, which lets the picture finish
first), the terminal's settings afterwards are the ones from before, and a
picture cut short is removed. Ctrl-Z gives the shell its settings back until
fg. A run started in the background leaves the terminal to the shell until fg.
Driven through a pseudo-terminal that the program takes as its controlling
terminal.
"""
import os
import re
import signal
import termios
import unittest

from ombrith_test import OMBRITH, OnTerminal

LFLAG = 3  # index of the local modes in a termios attribute list


class KilledMidPicture(OnTerminal):
    def in_mid_picture(self, size):
        """Starts a random run and waits until a picture is under way; returns
        also the output so far, which ends with that picture's progress line."""
        process, master, slave, before = self.start(size)
        text = self.read_until(master, rb"Each '\.' is 10% Complete:")
        during = termios.tcgetattr(slave)
        self.assertFalse(during[LFLAG] & (termios.ECHO | termios.ICANON),
                         "single keys without echo while the run lasts")
        return process, master, slave, before, text

    def test_ending_signals_end_it_with_the_terminal_as_before(self):
        # SIGQUIT comes from Ctrl-\, SIGPIPE from a reader of the output that
        # went away (ombrith | head).
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE,
                       signal.SIGUSR1):
            process, master, slave, before, _ = self.in_mid_picture("/X16000,16000")
            process.send_signal(number)
            self.assertEqual(process.wait(timeout=60), -number, number)
            self.assertEqual(termios.tcgetattr(slave), before, number)

    def test_picture_cut_short_by_an_ending_signal_is_removed(self):
        # 256 million pixels: seconds of work even for the fastest renderer.
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE,
                       signal.SIGUSR1):
            process, master, slave, before, text = self.in_mid_picture("/X16000,16000")
            self.assert_picture_unfinished(text)
            process.send_signal(number)
            self.assertEqual(process.wait(timeout=60), -number, number)
            self.assertEqual([f for f in self.files() if f.endswith(".BMP")], [], number)

    def test_raw_values_cut_short_by_an_ending_signal_are_removed(self):
        process, master, slave, before = self.on_terminal([OMBRITH, "/X16000,16000", "--npy", "v.npy"])
        self.read_until(master, rb"Each '\.' is 10% Complete:")
        self.wait_until(lambda: any(".npy.part-" in f for f in self.files()), "the raw values file")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=60), -signal.SIGTERM)
        self.assertEqual([f for f in self.files() if ".npy" in f or f.endswith(".BMP")], [])

    def test_sigint_finishes_the_picture_then_ends_with_the_terminal_as_before(self):
        process, master, slave, before, text = self.in_mid_picture("/X16000,16000")
        self.assert_picture_unfinished(text)
        process.send_signal(signal.SIGINT)
        text += self.read_until(master, rb"Done\.\r?\n", self.RUN_END_SECONDS)
        self.assertEqual(process.wait(timeout=300), 0)
        self.assertEqual(termios.tcgetattr(slave), before)
        text = text.replace("\r\n", "\n")
        under_way = re.findall(r"Writing\.\.\.(\S+)\n", text)
        done = re.findall(r"Done writing\.\.\.(\S+)\n", text)
        self.assertEqual(done, under_way, "the picture under way is finished, no other started")
        written = int(re.search(r"Program generated (\d+) fractal\(s\)", text).group(1))
        self.assertEqual(written, len(done))
        self.assertEqual([f for f in self.files() if f.endswith(".BMP")], sorted(set(done)))

    def test_second_ctrl_c_removes_the_picture_cut_short(self):
        process, master, slave, before, text = self.in_mid_picture("/X16000,16000")
        self.press_ctrl_c_and_wait_until_taken(process, master, slave)
        self.assert_picture_unfinished(text)
        os.write(master, b"\x03")
        self.assertEqual(process.wait(timeout=60), -signal.SIGINT)
        self.assertEqual(termios.tcgetattr(slave), before)
        self.assertEqual([f for f in self.files() if f.endswith(".BMP")], [])


class StartedWithCtrlCIgnored(OnTerminal):
    """A shell without job control starts background jobs with Ctrl-C
    ignored, so that it reaches only the command in the foreground; the run
    keeps ignoring it."""

    def test_ctrl_c_neither_stops_nor_ends_the_run(self):
        process, master, slave, before = self.on_terminal([OMBRITH, "/N2", "/X6000,4500"],
                                                          ignored=[signal.SIGINT])
        # Whether the first picture is still under way when the signals come
        # does not matter: a Ctrl-C taken between pictures would end the run
        # too, so two pictures written means both were ignored.
        self.read_until(master, rb"Each '\.' is 10% Complete:")
        process.send_signal(signal.SIGINT)
        process.send_signal(signal.SIGINT)
        text = self.finish(process, master).replace("\r\n", "\n")
        self.assertEqual(self.generated(text), 2, "the ignored Ctrl-C stopped the run")
        self.assertEqual(len([f for f in self.files() if f.endswith(".BMP")]), 2)
        self.assertEqual(termios.tcgetattr(slave), before)


class UnderAShell(OnTerminal):
    """An interactive shell with job control on a pseudo-terminal, as a user
    has it; commands are typed at it."""

    def shell(self):
        """Starts the shell; returns it, both ends of its terminal and the
        terminal's settings from before."""
        return self.on_terminal(["bash", "--norc", "--noprofile", "--noediting", "-i"],
                                env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PS1": "$ "})

    def type_line(self, master, line):
        os.write(master, line.encode() + b"\n")

    def job_status(self, master, command):
        """Types command, which waits for a job, and returns the job's exit
        status. The marker is typed in two halves, so that the echo of the
        line typed does not match it."""
        self.type_line(master, command + '; echo "job" "ended: $?"')
        text = self.read_until(master, rb"job ended: \d+")
        return int(re.search(r"job ended: (\d+)", text).group(1))

    def in_key_mode(self, slave):
        return not termios.tcgetattr(slave)[LFLAG] & (termios.ECHO | termios.ICANON)

    def exit_shell(self, shell, master):
        os.write(master, b"\nexit\n")  # a key left for the shell is a line of its own
        shell.wait(timeout=60)


class SuspendedAndContinued(UnderAShell):
    """Ctrl-Z under a shell with job control: while the run is stopped the
    shell has its terminal settings back; after fg the run takes single keys
    again and a key still stops it."""

    def test_ctrl_z_gives_the_terminal_back_and_fg_takes_keys_again(self):
        shell, master, slave, before = self.shell()
        self.type_line(master, OMBRITH + " /X3000,3000")
        self.read_until(master, rb"Each '\.' is 10% Complete:")
        os.write(master, b"\x1a")
        self.read_until(master, rb"Stopped")
        self.assertEqual(termios.tcgetattr(slave)[LFLAG], before[LFLAG], "the shell's modes while stopped")

        os.write(master, b"fg\n")
        self.wait_until(lambda: self.in_key_mode(slave), "single keys without echo again after fg")
        os.write(master, b"q")
        text = self.read_until(master, rb"Done\.\r?\n")
        self.assertIn("Program generated", text)
        self.exit_shell(shell, master)
        self.assertEqual(termios.tcgetattr(slave)[LFLAG], before[LFLAG])


class InTheBackground(UnderAShell):
    """A random run started as a background job (ombrith ... &): the terminal
    belongs to the shell, whose keys are not stop keys, until fg brings the
    run to the foreground."""

    def output_so_far(self):
        return self.read("out").decode("latin-1") if os.path.exists(self.path("out")) else ""

    def pictures(self):
        return [f for f in self.files() if f.endswith(".BMP")]

    def test_background_job_runs_to_its_end_and_leaves_the_terminal_alone(self):
        shell, master, slave, before = self.shell()
        self.type_line(master, OMBRITH + " /N3 /X16,12 > out &")
        status = self.job_status(master, "wait $!")
        self.assertEqual(status, 0, "128 + %d (SIGTTOU) is a stop for changing the terminal from the"
                                    " background" % signal.SIGTTOU)
        self.assertEqual(termios.tcgetattr(slave), before)
        self.assertEqual(self.generated(self.read("out").decode("latin-1")), 3)
        self.assertEqual(len(self.pictures()), 3)
        self.exit_shell(shell, master)

    def test_fg_brings_the_run_to_the_foreground_where_a_key_stops_it(self):
        shell, master, slave, before = self.shell()
        self.type_line(master, OMBRITH + " /X400,300 > out &")  # no count limit: only a key ends it
        self.wait_until(lambda: "Done writing" in self.output_so_far(), "a picture done in the background",
                        got=self.output_so_far)
        # The shell reads a line typed while the run goes on; the run goes on too.
        self.type_line(master, 'jobs; echo "shell" "read it"')
        text = self.read_until(master, rb"shell read it")
        self.assertRegex(text, r"\[1\]\+ +Running ", "the run is neither stopped nor ended")
        self.assertEqual(termios.tcgetattr(slave), before)

        self.type_line(master, 'fg; echo "job" "ended: $?"')
        self.wait_until(lambda: self.in_key_mode(slave), "single keys without echo after fg")
        os.write(master, b"q")
        text = self.read_until(master, rb"job ended: \d+")
        self.assertRegex(text, r"job ended: 0\r?\n")
        self.assertEqual(termios.tcgetattr(slave), before)
        written = self.generated(self.read("out").decode("latin-1"))
        self.assertGreaterEqual(written, 1)
        self.assertEqual(len(self.pictures()), written)
        self.exit_shell(shell, master)


if __name__ == "__main__":
    unittest.main()
