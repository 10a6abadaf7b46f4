"""The terminal after ombrith is killed in the middle of a picture.

A random run switches its terminal to single keys without echo; whatever
signal ends it (SIGTERM, SIGHUP, or SIGINT, which lets the picture finish
first), the terminal's settings afterwards are the ones from before, and a
picture cut short is removed. Ctrl-Z gives the shell its settings back until
fg. Driven through a pseudo-terminal that the program takes as its
controlling terminal.
"""
import os
import re
import signal
import termios
import time
import unittest

from ombrith_test import OMBRITH, OnTerminal

LFLAG = 3  # index of the local modes in a termios attribute list


class KilledMidPicture(OnTerminal):
    def in_mid_picture(self, size):
        """Starts a random run and waits until a picture is under way; returns
        also the output so far, which ends with that picture's progress line."""
        process, master, slave, before = self.start(size)
        text = self.read_until(master, rb"Each '\.' is 10% Complete:")
        self.assertIn("Complete:", text)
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
            self.assertRegex(text, r"Writing\.\.\.\w{12}\.BMP")
            process.send_signal(number)
            self.assertEqual(process.wait(timeout=60), -number, number)
            self.assertEqual([f for f in self.files() if f.endswith(".BMP")], [], number)

    def test_sigint_finishes_the_picture_then_ends_with_the_terminal_as_before(self):
        process, master, slave, before, text = self.in_mid_picture("/X2000,1500")
        process.send_signal(signal.SIGINT)
        text += self.read_until(master, rb"Done\.\r?\n")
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
        os.write(master, b"\x03")
        time.sleep(0.05)
        os.write(master, b"\x03")
        self.assertEqual(process.wait(timeout=60), -signal.SIGINT)
        self.assertEqual(termios.tcgetattr(slave), before)
        self.assertEqual([f for f in self.files() if f.endswith(".BMP")], [])


class SuspendedAndContinued(OnTerminal):
    """Ctrl-Z under a shell with job control: while the run is stopped the
    shell has its terminal settings back; after fg the run takes single keys
    again and a key still stops it."""

    def test_ctrl_z_gives_the_terminal_back_and_fg_takes_keys_again(self):
        shell, master, slave, before = self.on_terminal(
            ["bash", "--norc", "--noprofile", "--noediting", "-i"],
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PS1": "$ "})
        os.write(master, OMBRITH.encode() + b" /X3000,3000\n")
        self.read_until(master, rb"Each '\.' is 10% Complete:")
        os.write(master, b"\x1a")
        self.read_until(master, rb"Stopped")
        self.assertEqual(termios.tcgetattr(slave)[LFLAG], before[LFLAG], "the shell's modes while stopped")

        os.write(master, b"fg\n")
        deadline = time.time() + 30
        while termios.tcgetattr(slave)[LFLAG] & termios.ECHO and time.time() < deadline:
            time.sleep(0.01)
        self.assertFalse(termios.tcgetattr(slave)[LFLAG] & (termios.ECHO | termios.ICANON),
                         "single keys again after fg")
        os.write(master, b"q")
        text = self.read_until(master, rb"Done\.\r?\n")
        self.assertIn("Program generated", text)
        os.write(master, b"\nexit\n")  # the key stays for the shell: "q" is a line of its own
        shell.wait(timeout=60)
        self.assertEqual(termios.tcgetattr(slave)[LFLAG], before[LFLAG])


if __name__ == "__main__":
    unittest.main()
