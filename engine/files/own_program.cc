/*
 * Asks the kernel for the running program's path and cuts the folder from it.
 */
#include "engine/files/own_program.h"

#include <unistd.h>

#include <climits>

std::string OwnProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink ends its text with no null byte, so the length builds the string.
  if (length <= 0) return {};
  return std::string(path, static_cast<size_t>(length));
}

std::string OwnProgramFolder() {
  const std::string self = OwnProgramPath();
  return self.substr(0, self.rfind('/'));
}
