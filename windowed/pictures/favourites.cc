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
  paths_.clear();
  badLines_.clear();
  problem_.clear();
  current_ = false;
  ++version_;
  if (path_.empty()) {
    problem_ = "No folder for favourites: neither XDG_DATA_HOME nor a home folder is known";
    return false;
  }
  // Taken before the read: a save elsewhere during it shows as a change at
  // the next Refresh.
  const FileStamp stamp = StampOfFile();
  struct stat info {};
  if (lstat(path_.c_str(), &info) != 0 && errno == ENOENT) {
    stamp_ = FileStamp{};
    current_ = true;
    return true;
  }
  const SmallFile file = ReadSmallFile(path_, kMostFavouritesBytes);
  if (!file.read) {
    problem_ = "Cannot read favourites " + path_ + ": " + file.error;
    return false;
  }
  size_t start = 0;
  while (start < file.text.size()) {
    size_t end = file.text.find('\n', start);
    if (end == std::string::npos) end = file.text.size();
    std::string line = file.text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    Favourite favourite;
    // A path met again is a repeat: kept as a line passed over.
    if (ParseFavouriteLine(line, &favourite) && paths_.insert(favourite.path).second) {
      favourites_.push_back(std::move(favourite));
    } else {
      badLines_.push_back(std::move(line));
    }
  }
  stamp_ = stamp;
  current_ = true;
  return true;
}

bool Favourites::Refresh() {
  if (current_ && StampOfFile() == stamp_) return true;
  return Load();
}

Favourites::FileStamp Favourites::StampOfFile() const {
  FileStamp stamp;
  struct stat info {};
  if (path_.empty() || stat(path_.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modifiedSeconds = info.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
  stamp.changedSeconds = info.st_ctim.tv_sec;
  stamp.changedNanoseconds = info.st_ctim.tv_nsec;
  return stamp;
}

bool Favourites::Has(const std::string& path) const { return paths_.count(path) > 0; }

bool Favourites::Set(const Favourite& favourite, bool starred) {
  if (!Refresh()) return false;
  if (favourite.path.empty() || favourite.path[0] != '/' || HoldsLineBreakOrTab(favourite.code) ||
      HoldsLineBreakOrTab(favourite.view) || HoldsLineBreakOrTab(favourite.path)) {
    problem_ =
        "Cannot keep " + favourite.path + " as a favourite: its path or texts hold a tab or line break";
    return false;
  }
  if (starred == Has(favourite.path)) return true;
  ++version_;
  if (starred) {
    favourites_.push_back(favourite);
    paths_.insert(favourite.path);
  } else {
    favourites_.erase(std::find_if(favourites_.begin(), favourites_.end(),
                                   [&](const Favourite& kept) { return kept.path == favourite.path; }));
    paths_.erase(favourite.path);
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
    // What the file holds, which this change is not in.
    const std::string problem = problem_;
    Load();
    problem_ = problem;
    return false;
  }
  stamp_ = StampOfFile();
  return true;
}
