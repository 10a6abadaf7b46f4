// The terminal's settings while the console watches single keys: saved and
// changed by the key watch, put back from anywhere, signal handlers included.
#pragma once

/// Switches the terminal fd to single keys without echo, saving its settings
/// for RestoreTerminal. Input typed already stays queued (TCSANOW flushes
/// nothing). False when fd is no terminal. Async-signal-safe.
bool EnterKeyMode(int fd);

/// Puts back the settings EnterKeyMode saved, if it changed them.
/// Async-signal-safe: for the handlers of the signals that end or stop the
/// program, and for exit.
void RestoreTerminal();
