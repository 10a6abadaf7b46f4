#include "console/ending_signals.h"

#include <csignal>
#include <initializer_list>

#include "console/terminal_mode.h"
#include "engine/files/output_file.h"

/// Async-signal-safe: RestoreTerminal only asks for the terminal's foreground
/// group and calls tcsetattr, the picture's removal only stat and unlink, and
/// raise with the default action back in place ends the program with the
/// signal's own status (and a core dump where the signal asks for one).
void EndBySignal(int signalNumber) {
  RestoreTerminal();
  RemoveUnfinishedFiles();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

namespace {

bool Ignored(int signalNumber) {
  struct sigaction current {};
  return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void CatchUnlessIgnored(int signalNumber, void (*handler)(int)) {
  if (Ignored(signalNumber)) return;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  sigaction(signalNumber, &action, nullptr);
}

void InstallEndingSignalHandlers() {
  signal(SIGXFSZ, SIG_IGN);
  for (int number :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2})
    CatchUnlessIgnored(number, EndBySignal);
}
