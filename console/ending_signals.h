// What ombrith does about the signals that would end it. Once a random run
// watches the keys, Ctrl-C (SIGINT) becomes a stop request instead, and only
// a second one ends the program, through EndBySignal.
#pragma once

/// Installs the handlers. A file size limit (SIGXFSZ) is ignored, so that a
/// picture over the limit fails to write and is reported like any other
/// write failure. Ctrl-C (SIGINT), SIGTERM, SIGHUP, Ctrl-\ (SIGQUIT), a
/// closed pipe on standard output (SIGPIPE), a CPU limit (SIGXCPU), alarms
/// and the user signals still end the program, by the same signal, but first
/// the terminal is put back and the files being written (a picture, its raw
/// values), if any, are removed. A signal that the program was started with ignored stays ignored.
void InstallEndingSignalHandlers();

/// Installs handler for signalNumber unless the signal is ignored, which, as
/// the program ignores none that it catches, means it was started so: a shell
/// without job control starts background jobs with Ctrl-C ignored, so that it
/// reaches only the foreground.
void CatchUnlessIgnored(int signalNumber, void (*handler)(int));

/// Puts the terminal back, removes the files being written, if any, and
/// ends the program by signalNumber. Async-signal-safe: for handlers.
void EndBySignal(int signalNumber);
