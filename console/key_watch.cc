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

// What the signal handlers need, and nothing else, lives out here: the count
// of Ctrl-Cs and the terminal a continued program takes single keys from.
// The handler may run on any of the program's threads, two at once for two
// quick presses: a lock-free count loses neither.
std::atomic<int> interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");
volatile sig_atomic_t watchedTerminal = -1;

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
  EnterKeyMode(watchedTerminal);
  errno = savedErrno;
}

}  // namespace

KeyWatch::~KeyWatch() {
  if (fd_ < 0) return;
  RestoreTerminal();
  watchedTerminal = -1;
  close(fd_);
}

void KeyWatch::OpenTerminal() {
  CatchUnlessIgnored(SIGINT, OnInterrupt);
  fd_ = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    terminal_ = Terminal::kNone;
    return;
  }
  terminal_ = Terminal::kOpen;
  watchedTerminal = fd_;
  CatchUnlessIgnored(SIGTSTP, OnSuspend);
  atexit(RestoreTerminal);
}

bool KeyWatch::KeysAreOurs() {
  const bool foreground = InForeground(fd_);
  if (foreground && (!foregroundAtLastLook_ || !InKeyMode())) EnterKeyMode(fd_);
  foregroundAtLastLook_ = foreground;
  return foreground;
}

bool KeyWatch::StopRequested() {
  if (interrupts > 0) return true;
  if (terminal_ == Terminal::kNotTried) OpenTerminal();
  if (terminal_ != Terminal::kOpen) return false;
  return looks_.Due() && KeysAreOurs() && InputWaiting(fd_);
}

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
