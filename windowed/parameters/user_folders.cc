#include "windowed/parameters/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string UserFolder(const char* variable, const char* underHome) {
  const char* folder = getenv(variable);
  if (folder != nullptr && folder[0] == '/') return folder;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/" + underHome;
}

void MakeFoldersAbove(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}
