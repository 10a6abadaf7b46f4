#include "windowed/pictures/favourites.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "windowed/parameters/small_file.h"
#include "windowed/parameters/user_folders.h"
#include "windowed/parameters/whole_file.h"

namespace {

/// A file of favourites is a few lines per picture: a larger one is not
/// ours, and is not read into memory.
constexpr size_t kMostFavouritesBytes = 16 * 1024 * 1024;

constexpr const char* kProgramFolder = "drovik";

bool HoldsLineBreakOrTab(const std::string& text) {
  return text.find_first_of("\t\r\n") != std::string::npos;
}

}  // namespace

std::string UserDataFolder() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

std::string FavouritesPath() {
  const std::string data = UserDataFolder();
  if (data.empty()) return "";
  return data + "/" + kProgramFolder + "/" + kFavouritesFileName;
}

bool ParseFavouriteLine(const std::string& line, Favourite* favourite) {
  const size_t first = line.find('\t');
  if (first == std::string::npos) return false;
  const size_t second = line.find('\t', first + 1);
  if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) return false;
  Favourite read{line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
  if (read.path.empty() || read.path[0] != '/' || read.path.find('\r') != std::string::npos) return false;
  *favourite = std::move(read);
  return true;
}

std::string FavouriteLine(const Favourite& favourite) {
  return favourite.code + "\t" + favourite.view + "\t" + favourite.path;
}

bool Favourites::Load() {
  favourites_.clear();
  badLines_.clear();
  problem_.clear();
  readable_ = true;
  if (path_.empty()) {
    readable_ = false;
    problem_ = "No folder for favourites: neither XDG_DATA_HOME nor a home folder is known";
    return false;
  }
  struct stat info {};
  if (lstat(path_.c_str(), &info) != 0 && errno == ENOENT) return true;
  const SmallFile file = ReadSmallFile(path_, kMostFavouritesBytes);
  if (!file.read) {
    readable_ = false;
    problem_ = "Cannot read favourites " + path_ + ": " + file.error;
    return false;
  }
  size_t start = 0;
  while (start < file.text.size()) {
    size_t end = file.text.find('\n', start);
    if (end == std::string::npos) end = file.text.size();
    const std::string line = file.text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    Favourite favourite;
    if (ParseFavouriteLine(line, &favourite) && !Has(favourite.path)) {
      favourites_.push_back(std::move(favourite));
    } else {
      badLines_.push_back(line);
    }
  }
  return true;
}

bool Favourites::Has(const std::string& path) const {
  return std::any_of(favourites_.begin(), favourites_.end(),
                     [&](const Favourite& favourite) { return favourite.path == path; });
}

bool Favourites::Set(const Favourite& favourite, bool starred) {
  if (!Load()) return false;
  if (favourite.path.empty() || favourite.path[0] != '/' || HoldsLineBreakOrTab(favourite.code) ||
      HoldsLineBreakOrTab(favourite.view) || HoldsLineBreakOrTab(favourite.path)) {
    problem_ =
        "Cannot keep " + favourite.path + " as a favourite: its path or texts hold a tab or line break";
    return false;
  }
  const auto found = std::find_if(favourites_.begin(), favourites_.end(),
                                  [&](const Favourite& kept) { return kept.path == favourite.path; });
  if (starred == (found != favourites_.end())) return true;
  if (starred) {
    favourites_.push_back(favourite);
  } else {
    favourites_.erase(found);
  }
  return Save();
}

bool Favourites::Save() {
  std::string text;
  for (const Favourite& favourite : favourites_) text += FavouriteLine(favourite) + "\n";
  // Lines this program could not read may be another version's: kept.
  for (const std::string& line : badLines_) text += line + "\n";
  MakeFoldersAbove(path_);
  if (!WriteWholeFile(path_, text)) {
    problem_ = "Cannot write favourites " + path_ + ": " + std::strerror(errno);
    Load();
    return false;
  }
  return true;
}
