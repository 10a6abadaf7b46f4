// The console's stop test: a key press waiting at the controlling terminal,
// left unread for whoever reads the terminal next; or a Ctrl-C.
#pragma once

/// How often the terminal is looked at, at most: a key still stops a run
/// within a few milliseconds while a poll per map step stays nearly free.
constexpr long kTerminalLookMicroseconds = 2000;
/// Polls between two looks at the clock.
constexpr unsigned kPollsPerClockLook = 1024;

/// Decides when a poll may look at the terminal: the first time at once,
/// then at most every kTerminalLookMicroseconds, reading a cheap clock only
/// every kPollsPerClockLook polls, so that a poll is nearly always a count.
class LookThrottle {
 public:
  /// Microseconds of a monotonic clock.
  using Clock = long (*)();
  /// clock: the system's coarse monotonic clock unless a test gives its own.
  explicit LookThrottle(Clock clock = MonotonicMicroseconds) : clock_(clock) {}
  /// True when this poll is to look. Inline, as it runs before every map step
  /// of a search: nearly always one count and one comparison.
  bool Due() {
    if (looked_ && ++pollsSinceClockLook_ < kPollsPerClockLook) return false;
    return ClockSaysDue();
  }

  /// The clock LookThrottle reads by default: cheap (no system call), with
  /// the resolution of the system's tick, a few milliseconds at most.
  static long MonotonicMicroseconds();

 private:
  /// The end of a round of polls: reads the clock.
  bool ClockSaysDue();

  Clock clock_;
  unsigned pollsSinceClockLook_ = 0;
  long lastLook_ = 0;
  bool looked_ = false;
};

/// True when input waits at fd, left unread: one system call.
bool InputWaiting(int fd);

/// The console's stop test, owned by main for the run: true when a key press
/// waits at the terminal or SIGINT arrived. The first call opens /dev/tty and
/// looks at once. A look in the terminal's foreground switches it to single
/// keys without echo (restored when the watch ends or the process does, also
/// by SIGINT, SIGTERM or SIGHUP); in the background the terminal and its keys
/// are left to the shell, and a later look takes them after fg. Without a
/// terminal only SIGINT stops a run.
class KeyWatch {
 public:
  KeyWatch() = default;
  ~KeyWatch();
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;

  bool StopRequested();

 private:
  enum class Terminal { kNotTried, kOpen, kNone };

  /// Opens the controlling terminal without taking it: the first look takes
  /// it if the program is in the foreground.
  void OpenTerminal();
  /// True when the keys at the terminal are the program's to watch: only
  /// while it is in the terminal's foreground group. In the background they
  /// are the shell's, and changing the terminal's settings would stop the
  /// program (SIGTTOU). Each return to the foreground (fg) takes single keys
  /// again: after a stop the program could not catch (SIGSTOP) the shell has
  /// put its own settings back.
  bool KeysAreOurs();

  Terminal terminal_ = Terminal::kNotTried;
  int fd_ = -1;
  bool foregroundAtLastLook_ = false;
  LookThrottle looks_;
};
