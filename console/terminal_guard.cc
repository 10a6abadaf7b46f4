#include "console/terminal_guard.h"

#include <csignal>
#include <initializer_list>

#include "console/key_watch.h"

namespace {

/// Async-signal-safe: RestoreTerminal only calls tcsetattr, and raise with
/// the default action back in place ends the program with the signal's own
/// status (and a core dump where the signal asks for one).
void RestoreAndEnd(int signalNumber) {
  RestoreTerminal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

void InstallTerminalGuard() {
  // SIGINT, SIGTERM and SIGHUP are the key watch's own.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = RestoreAndEnd;
  for (int number : {SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1,
                     SIGUSR2}) {
    struct sigaction previous {};
    // A signal that the program was started with ignored stays ignored.
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}
