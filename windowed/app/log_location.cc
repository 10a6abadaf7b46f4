#include "windowed/app/log_location.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LogWritableIn(const std::string& folder) {
  const std::string log = folder + "/" + kLogFileName;
  if (access(log.c_str(), F_OK) == 0) return access(log.c_str(), W_OK) == 0;
  return IsFolder(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

/// Creates path and the folders above it that are missing, for the user
/// alone. What cannot be created shows later, when the log does not open.
void MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
  mkdir(path.c_str(), 0700);
}

}  // namespace

std::string UserStateFolder() {
  const char* state = getenv("XDG_STATE_HOME");
  // Relative paths are to be ignored, by the desktop's conventions.
  if (state != nullptr && state[0] == '/') return state;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/.local/state";
}

std::string LogPathFor(const std::string& programFolder) {
  if (LogWritableIn(programFolder)) return programFolder + "/" + kLogFileName;
  const std::string state = UserStateFolder();
  if (state.empty()) return programFolder + "/" + kLogFileName;
  const std::string folder = state + "/drovik";
  MakeFolders(folder);
  return folder + "/" + kLogFileName;
}
