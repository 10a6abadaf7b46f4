#include "console/terminal_mode.h"

#include <csignal>
#include <termios.h>

namespace {

volatile sig_atomic_t keyTerminal = -1;
volatile sig_atomic_t settingsChanged = 0;
termios savedSettings{};

}  // namespace

bool EnterKeyMode(int fd) {
  if (tcgetattr(fd, &savedSettings) != 0) return false;
  termios keys = savedSettings;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  // Marked before the change: a signal that ends the program in between
  // puts back settings that are already the saved ones, which is harmless.
  keyTerminal = fd;
  settingsChanged = 1;
  tcsetattr(fd, TCSANOW, &keys);
  return true;
}

void RestoreTerminal() {
  if (!settingsChanged) return;
  tcsetattr(keyTerminal, TCSANOW, &savedSettings);
  settingsChanged = 0;
}
