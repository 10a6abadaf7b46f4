// The one way every output file is written (pictures, matrices, raw values,
// videos, drovik's saves): beside its name, under a name no other process
// or writer uses, and renamed into place only once it is whole. So a name
// holds the last writer that finished, or what it held before: a failure, a
// full disk or a kill leaves the older file as it was. A name that stands
// for something other than a regular file (a device such as /dev/null, a
// pipe) is written in place and never renamed over; a symbolic link is
// followed, so the file it points at is replaced and the link stays.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

/// Files that can be marked unfinished at once.
constexpr int kMostUnfinishedFiles = 4;

/// Marks a regular file being written, so that RemoveUnfinishedFiles removes
/// it while it is marked; unmarked by Clear or when destroyed. At most
/// kMostUnfinishedFiles are marked at once (a picture and its raw values);
/// a file beyond, or with a name too long to keep, is not marked.
class UnfinishedMark {
 public:
  UnfinishedMark() = default;
  ~UnfinishedMark() { Clear(); }
  UnfinishedMark(const UnfinishedMark&) = delete;
  UnfinishedMark& operator=(const UnfinishedMark&) = delete;

  /// Marks name, the regular file on device and inode (replacing any mark).
  void Mark(const std::string& name, dev_t device, ino_t inode);
  /// The file is finished, renamed or removed: nothing to remove any more.
  void Clear();

 private:
  int slot_ = -1;
};

/// Removes every file marked unfinished that is still the regular file this
/// process created, so that a program ended by a signal leaves no cut-off
/// file. Async-signal-safe: meant for a handler of a signal that ends the
/// program.
void RemoveUnfinishedFiles();

/// True when name is a regular file: an output written by these rules is
/// whole once it has its name, so a run tried again may pass over it.
bool WholeOutputAt(const std::string& name);

/// True when name is still the regular file on device and inode: never a
/// device such as /dev/full, nor a file that took the name since.
bool StillOurs(const char* name, dev_t device, ino_t inode);

/// The reason for an error number of OutputFile: the system's text, or
/// "Not a regular file" for kNotRegular.
std::string WriteErrorText(int error);

/// The error of a name that turned into something other than a regular file
/// while it was written: the bytes are not renamed over it.
constexpr int kNotRegular = -1;

/// When a file is synced to the disk before it takes its name, so that a
/// crash of the machine after the rename cannot leave the name empty.
/// Syncing costs some milliseconds a file whatever its size (5 ms on an
/// ext4 disk, as much as a 160 x 120 picture takes to render), so a random
/// run's new finds are not synced: a crash can then cost only a find of
/// that moment, never a file that was there before.
enum class Sync {
  kBeforeReplacing,  ///< only when an older file has the name
  kAlways,           ///< a save a user asked for: small, and worth the wait
};

/// One output file being written, by its descriptor or by a stdio stream on
/// it, until Finish gives it its name or Abandon drops it (as the
/// destructor does).
class OutputFile {
 public:
  /// Opens what will become path's bytes: a new file beside the file path
  /// names ("NAME.part-PID"), or path itself when that exists and is not a
  /// regular file, opened without waiting (a pipe with nobody reading it
  /// fails with its reason). Check ok().
  explicit OutputFile(const std::string& path, Sync sync = Sync::kBeforeReplacing);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// True while the file is open and nothing has failed.
  bool ok() const { return open() && error_ == 0; }
  /// The first failure's error number (errno, or kNotRegular); 0 when none.
  int error() const { return error_; }
  /// Notes a failure of the writer (errno when it gives none of its own is
  /// the caller's choice); the first one is kept.
  void Fail(int error) {
    if (error_ == 0) error_ = error;
  }
  /// The open descriptor; -1 when there is none.
  int descriptor() const { return descriptor_; }
  /// A stdio stream for writing on the descriptor, made on the first call
  /// and closed here; null (with error() set) when none could be made.
  FILE* stream();
  /// The name the bytes are going to now: the part file's, or path's when
  /// it is written in place.
  const std::string& writing() const { return writing_; }
  /// True when path is not a regular file and is written in place.
  bool inPlace() const { return inPlace_; }

  /// Flushes and closes the file and gives it its name (synced first as
  /// Sync says). True when it is whole under that name; otherwise the part
  /// file is removed, the name is left as it was and error() says why.
  bool Finish();
  /// Closes the file and removes the part file without a word; the name is
  /// left as it was. False when a part file could not be removed.
  bool Abandon();

 private:
  bool open() const { return descriptor_ >= 0; }
  void OpenInPlace(const std::string& path);
  void OpenBeside(const std::string& target);
  /// Closes the stream or the descriptor, noting a failure.
  void Close();

  std::string target_;   ///< the name the bytes are for, links followed
  std::string writing_;  ///< the name they are written under
  int descriptor_ = -1;
  FILE* stream_ = nullptr;
  int error_ = 0;
  bool inPlace_ = false;
  Sync sync_;
  dev_t device_ = 0;  ///< of the part file
  ino_t inode_ = 0;
  UnfinishedMark unfinished_;  ///< the part file, for a signal that ends the program
};

/// Why an output named path cannot be written, found before any work: its
/// name stands for a folder ("is a folder"), or its folder does not exist or
/// is no folder; empty when nothing stands in the way that can be seen now.
std::string OutputPlaceProblem(const std::string& path);
