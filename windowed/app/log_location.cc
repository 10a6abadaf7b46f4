/*
 * Chooses the run log's path by asking the file system about permissions, never opening the log
 * itself: the program's folder first, then the state folder.
 */
#include "windowed/app/log_location.h"

#include "windowed/parameters/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>


namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LogWritableIn(const std::string& folder) {
  const std::string log = folder + "/" + kLogFileName;
  // An existing log decides alone: a read-only one rules the folder out even if new files could be
  // made there.
  if (access(log.c_str(), F_OK) == 0) return access(log.c_str(), W_OK) == 0;
  return IsFolder(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string UserStateFolder() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

std::string LogPathFor(const std::string& programFolder) {
  if (LogWritableIn(programFolder)) return programFolder + "/" + kLogFileName;
  const std::string state = UserStateFolder();
  if (state.empty()) return programFolder + "/" + kLogFileName;
  const std::string log = state + "/drovik/" + kLogFileName;
  MakeFoldersAbove(log);
  return log;
}
