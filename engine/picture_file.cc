#include "engine/picture_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/bitmap.h"
#include "engine/run_log.h"

namespace {

void ReportFailure(const char* name, int error) {
  LogMessage("Error: could not write ", kNormal);
  LogMessage(name, kNormal);
  LogMessage(" - ", kNormal);
  LogMessage(strerror(error), kNormal);
  LogMessage("\n", kNormal);
}

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

/// The picture being written, for RemoveUnfinishedPicture: plain memory that
/// a signal handler may read, published by the flag (a lock-free atomic).
struct Unfinished {
  char name[4096];
  dev_t device;
  ino_t inode;
};
Unfinished unfinished{};
std::atomic<bool> unfinishedSet{false};
static_assert(std::atomic<bool>::is_always_lock_free);

/// Same regular file as when it was opened: never a device such as
/// /dev/full, nor a file that took the name since.
bool StillOurs(const char* name, dev_t device, ino_t inode) {
  struct stat info {};
  return stat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device &&
         info.st_ino == inode;
}

}  // namespace

void RemoveUnfinishedPicture() {
  if (!unfinishedSet.exchange(false, std::memory_order_acquire)) return;
  if (StillOurs(unfinished.name, unfinished.device, unfinished.inode)) unlink(unfinished.name);
}

PictureFile::PictureFile(const char* name, bool bitmap) : name_(name) {
  errno = 0;
  stream_ = bitmap ? OpenBitmap(name) : fopen(name, "wb");
  if (stream_ == nullptr) {
    error_ = ErrnoOr(EIO);
    Report();
    return;
  }
  struct stat info {};
  if (fstat(fileno(stream_), &info) == 0 && S_ISREG(info.st_mode)) {
    regular_ = true;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    if (name_.size() < sizeof unfinished.name) {
      name_.copy(unfinished.name, name_.size());
      unfinished.name[name_.size()] = '\0';
      unfinished.device = device_;
      unfinished.inode = inode_;
      unfinishedSet.store(true, std::memory_order_release);
    }
  }
  CheckStream();
}

PictureFile::~PictureFile() {
  if (stream_ != nullptr) fclose(stream_);
  unfinishedSet.store(false, std::memory_order_release);
}

void PictureFile::CheckStream() {
  if (error_ == 0 && stream_ != nullptr && ferror(stream_)) error_ = ErrnoOr(EIO);
}

bool PictureFile::Finish() {
  if (stream_ == nullptr) return false;
  errno = 0;
  if (fflush(stream_) != 0 && error_ == 0) error_ = ErrnoOr(EIO);
  CheckStream();
  errno = 0;
  if (fclose(stream_) != 0 && error_ == 0) error_ = ErrnoOr(EIO);
  stream_ = nullptr;
  if (error_ == 0) {
    unfinishedSet.store(false, std::memory_order_release);
    return true;
  }
  Report();
  RemoveIfOurs();
  unfinishedSet.store(false, std::memory_order_release);
  return false;
}

void PictureFile::Report() const { ReportFailure(name_.c_str(), error_); }

void PictureFile::RemoveIfOurs() const {
  if (regular_ && StillOurs(name_.c_str(), device_, inode_)) unlink(name_.c_str());
}

bool AppendToTextFile(const char* name, const char* text, AppendMark* mark) {
  struct stat existing {};
  const bool existed = stat(name, &existing) == 0;
  errno = 0;
  FILE* file = fopen(name, "a");
  if (file == nullptr) {
    ReportFailure(name, ErrnoOr(EIO));
    return false;
  }
  struct stat before {};
  const bool regular = fstat(fileno(file), &before) == 0 && S_ISREG(before.st_mode);
  if (mark != nullptr)
    *mark = AppendMark{regular, !existed, before.st_size, before.st_dev, before.st_ino};
  setvbuf(file, nullptr, _IONBF, 0);  // nothing left buffered once cut back
  fputs(text, file);
  int error = 0;
  if (fflush(file) != 0 || ferror(file)) error = ErrnoOr(EIO);
  if (error != 0 && regular) {
    if (ftruncate(fileno(file), before.st_size) != 0) { /* nothing more to do */ }
  }
  if (fclose(file) != 0 && error == 0) error = ErrnoOr(EIO);
  if (error == 0) return true;
  ReportFailure(name, error);
  if (regular && !existed) TakeBackAppend(name, AppendMark{regular, true, 0, before.st_dev, before.st_ino});
  return false;
}

void TakeBackAppend(const char* name, const AppendMark& mark) {
  if (!mark.regular || !StillOurs(name, mark.device, mark.inode)) return;
  if (mark.created) {
    unlink(name);
  } else if (truncate(name, mark.size) != 0) {
    // The block stays; nothing more can be done about it.
  }
}
