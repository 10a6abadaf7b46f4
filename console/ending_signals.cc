#include "console/ending_signals.h"

#include <csignal>
#include <initializer_list>

#include "console/terminal_mode.h"
#include "engine/picture_file.h"

/// Async-signal-safe: RestoreTerminal only asks for the terminal's foreground
/// group and calls tcsetattr, the picture's
/// removal only stat and unlink, and raise with the default action back in
/// place ends the program with the signal's own status (and a core dump
/// where the signal asks for one).
void EndBySignal(int signalNumber) {
  RestoreTerminal();
  RemoveUnfinishedPicture();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

namespace {

bool StartedIgnored(int signalNumber) {
  struct sigaction previous {};
  return sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN;
}

}  // namespace

void InstallEndingSignalHandlers() {
  signal(SIGXFSZ, SIG_IGN);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = EndBySignal;
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2}) {
    if (!StartedIgnored(number)) sigaction(number, &action, nullptr);
  }
}
