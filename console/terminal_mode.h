// The terminal's settings while the console watches single keys. They are
// changed only from the terminal's foreground process group, as a change from
// the background would stop the program (SIGTTOU), and put back from anywhere,
// signal handlers included.
#pragma once

/// True when this process's group is the foreground group of the terminal fd.
/// Async-signal-safe.
bool InForeground(int fd);

/// Switches the terminal fd to single keys without echo, first saving its
/// settings for RestoreTerminal, unless settings saved earlier were never put
/// back: then those are switched again, so that the single-key settings never
/// become the ones put back. Does nothing in the background. Input typed
/// already stays queued (TCSANOW flushes nothing). True when the terminal is
/// in single-key mode. Async-signal-safe.
bool EnterKeyMode(int fd);

/// True while settings saved by EnterKeyMode wait to be put back.
bool InKeyMode();

/// Puts back the settings EnterKeyMode saved, if it changed them and the
/// program is still in the foreground. Async-signal-safe: for the handlers of
/// the signals that end or stop the program, and for exit.
void RestoreTerminal();
