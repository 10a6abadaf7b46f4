#include "console/key_watch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/ending_signals.h"
#include "console/terminal_mode.h"

namespace {

enum class Terminal { kNotTried, kOpen, kNone };

Terminal terminalState = Terminal::kNotTried;
int terminalFd = -1;
// The handler may run on any of the program's threads, two at once for two
// quick presses: a lock-free count loses neither.
std::atomic<int> interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");
bool foregroundAtLastLook = false;
LookThrottle terminalLooks;

/// A first Ctrl-C asks the run to stop after the picture in progress; a
/// second one ends the program at once.
void OnInterrupt(int) {
  if (interrupts.fetch_add(1) + 1 >= 2) EndBySignal(SIGINT);
}

/// Ctrl-Z: the shell gets its terminal settings back while the program is
/// stopped, and the program takes single keys again when it is continued in
/// the foreground. Continued in the background (bg), it leaves the terminal
/// alone until a later look finds it in the foreground.
void OnSuspend(int) {
  const int savedErrno = errno;
  RestoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);  // stopped here until continued
  signal(SIGTSTP, OnSuspend);
  EnterKeyMode(terminalFd);
  errno = savedErrno;
}

/// Opens the controlling terminal without taking it: the first look takes it
/// if the program is in the foreground.
void OpenTerminal() {
  CatchUnlessIgnored(SIGINT, OnInterrupt);
  terminalFd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (terminalFd < 0) {
    terminalState = Terminal::kNone;
    return;
  }
  terminalState = Terminal::kOpen;
  CatchUnlessIgnored(SIGTSTP, OnSuspend);
  atexit(RestoreTerminal);
}

/// True when the keys at the terminal are the program's to watch: only while
/// it is in the terminal's foreground group. In the background they are the
/// shell's, and changing the terminal's settings would stop the program
/// (SIGTTOU). Each return to the foreground (fg) takes single keys again:
/// after a stop the program could not catch (SIGSTOP) the shell has put its
/// own settings back.
bool KeysAreOurs() {
  const bool foreground = InForeground(terminalFd);
  if (foreground && (!foregroundAtLastLook || !InKeyMode())) EnterKeyMode(terminalFd);
  foregroundAtLastLook = foreground;
  return foreground;
}

}  // namespace

long LookThrottle::MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

bool LookThrottle::ClockSaysDue() {
  pollsSinceClockLook_ = 0;
  const long now = clock_();
  if (looked_ && now - lastLook_ < kTerminalLookMicroseconds) return false;
  looked_ = true;
  lastLook_ = now;
  return true;
}

bool InputWaiting(int fd) {
  int waiting = 0;
  return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
}

bool KeyStopRequested() {
  if (interrupts > 0) return true;
  if (terminalState == Terminal::kNotTried) OpenTerminal();
  if (terminalState != Terminal::kOpen) return false;
  return terminalLooks.Due() && KeysAreOurs() && InputWaiting(terminalFd);
}
