#include "console/terminal_mode.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t keyTerminal = -1;
volatile sig_atomic_t settingsChanged = 0;
termios savedSettings{};

}  // namespace

bool InForeground(int fd) { return fd >= 0 && tcgetpgrp(fd) == getpgrp(); }

bool EnterKeyMode(int fd) {
  if (!InForeground(fd)) return false;
  if (!settingsChanged && tcgetattr(fd, &savedSettings) != 0) return false;
  termios keys = savedSettings;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  // Marked before the change: a signal that ends the program in between
  // puts back settings that are already the saved ones, which is harmless.
  keyTerminal = fd;
  settingsChanged = 1;
  return tcsetattr(fd, TCSANOW, &keys) == 0;
}

bool InKeyMode() { return settingsChanged != 0; }

void RestoreTerminal() {
  // From the background the settings cannot be put back without stopping the
  // program. The group that holds the terminal then has its own in place: a
  // shell puts back its settings when a job stops.
  if (!settingsChanged || !InForeground(keyTerminal)) return;
  tcsetattr(keyTerminal, TCSANOW, &savedSettings);
  settingsChanged = 0;
}
