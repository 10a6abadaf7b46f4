// The pictures the user starred, kept per user in a small tab-separated file
// under the user's data folder, so that they outlast the program: one line
// per favourite, its exact code (the Map text), its view (the View text) and
// its file path. The file is read with the bounded reader and written whole
// beside itself; a line that does not read is passed over and kept as it
// was, so that nothing the user had is lost by a later save. The file is read
// once and kept in memory, each path found in log n steps; it is read again
// only when another program has changed it since.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

/// One starred picture. code and view are empty for a picture that names no
/// map.
struct Favourite {
  std::string code;
  std::string view;
  std::string path;  ///< absolute; identifies the favourite
};

/// The favourites file's name under the user's data folder.
constexpr const char* kFavouritesFileName = "favourites.tsv";

/// The user's data folder: $XDG_DATA_HOME when that is an absolute path,
/// else ~/.local/share; empty when neither that nor a home folder is known.
std::string UserDataFolder();

/// The favourites file: kFavouritesFileName in "drovik" under
/// UserDataFolder(); empty when there is no data folder.
std::string FavouritesPath();

class Favourites {
 public:
  /// Favourites kept in the file at path (not read until Load).
  explicit Favourites(std::string path) : path_(std::move(path)) {}

  /// Reads the file again, in n log n steps for n lines. A missing file is
  /// no favourites. False, with Problem() saying why, when the file is there
  /// but cannot be read: then nothing is saved over it.
  bool Load();
  /// Reads the file again only when it is not the file last read or written
  /// here (another program saved it since), or the last read failed; else
  /// keeps what is held. Returns what Load would.
  bool Refresh();
  /// Whether path is starred.
  bool Has(const std::string& path) const;
  const std::vector<Favourite>& All() const { return favourites_; }
  /// The lines passed over by the last Load, as they were.
  const std::vector<std::string>& BadLines() const { return badLines_; }

  /// Stars or unstars a picture, after Refresh (another program may have
  /// changed the file), and saves the file whole. False, with
  /// Problem() saying why and the file as it was, when it cannot be read or
  /// written, or when a field holds a tab or a line break.
  bool Set(const Favourite& favourite, bool starred);

  const std::string& Problem() const { return problem_; }
  const std::string& Path() const { return path_; }
  /// Counts the changes to what is held: each Load and each star or unstar.
  uint64_t Version() const { return version_; }

 private:
  /// What tells one version of the file from another: a save here or
  /// elsewhere makes a new file (a new inode) and changes its times.
  struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long modifiedSeconds = 0, modifiedNanoseconds = 0;
    long changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp StampOfFile() const;
  bool Save();

  std::string path_;
  std::vector<Favourite> favourites_;
  /// The paths of favourites_, for Has.
  std::set<std::string> paths_;
  std::vector<std::string> badLines_;
  /// A Load has succeeded, and stamp_ is the file it read or last wrote.
  bool current_ = false;
  FileStamp stamp_;
  uint64_t version_ = 0;
  std::string problem_;
};

/// The favourite a line of the file gives, or false when the line is not
/// three tab-separated fields ending in an absolute path.
bool ParseFavouriteLine(const std::string& line, Favourite* favourite);
/// The line of a favourite, without its line break.
std::string FavouriteLine(const Favourite& favourite);
