#include "engine/picture_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

}  // namespace

void ReportWriteFailure(const MessageSink& messages, const char* name, int error) {
  messages.Send("Error: could not write ", kNormal);
  messages.Send(name, kNormal);
  messages.Send(" - ", kNormal);
  messages.Send(strerror(error), kNormal);
  messages.Send("\n", kNormal);
}

bool StillOurs(const char* name, dev_t device, ino_t inode) {
  struct stat info {};
  return stat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device && info.st_ino == inode;
}

void RemoveUnfinishedPicture() {
  if (!unfinishedSet.exchange(false, std::memory_order_acquire)) return;
  if (StillOurs(unfinished.name, unfinished.device, unfinished.inode)) unlink(unfinished.name);
}

PictureFile::PictureFile(const char* name, const MessageSink& messages) : name_(name), messages_(messages) {
  errno = 0;
  stream_ = fopen(name, "wb");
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

bool PictureFile::Discard() {
  if (stream_ == nullptr) return false;
  fclose(stream_);
  stream_ = nullptr;
  const bool removed = regular_ && StillOurs(name_.c_str(), device_, inode_) && unlink(name_.c_str()) == 0;
  unfinishedSet.store(false, std::memory_order_release);
  return removed;
}

void PictureFile::Report() const { ReportWriteFailure(messages_, name_.c_str(), error_); }

void PictureFile::RemoveIfOurs() const {
  if (regular_ && StillOurs(name_.c_str(), device_, inode_)) unlink(name_.c_str());
}
