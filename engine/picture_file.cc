#include "engine/picture_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/text_encoding.h"

namespace {

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

/// The files being written, for RemoveUnfinishedFiles: plain memory that a
/// signal handler may read, each published by its state (a lock-free
/// atomic): free, being filled, or marked.
enum SlotState : int { kFree, kFilling, kMarked };
struct Unfinished {
  char name[4096];
  dev_t device;
  ino_t inode;
  std::atomic<int> state;
};
Unfinished unfinished[kMostUnfinishedFiles]{};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void ReportWriteFailure(const MessageSink& messages, const char* name, int error) {
  messages.Send("Error: could not write ", kNormal);
  messages.Send(PrintableText(name).c_str(), kNormal);
  messages.Send(" - ", kNormal);
  messages.Send(strerror(error), kNormal);
  messages.Send("\n", kNormal);
}

bool StillOurs(const char* name, dev_t device, ino_t inode) {
  struct stat info {};
  return stat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device && info.st_ino == inode;
}

void UnfinishedMark::Mark(const std::string& name, dev_t device, ino_t inode) {
  Clear();
  if (name.size() >= sizeof unfinished[0].name) return;
  for (int i = 0; i < kMostUnfinishedFiles; ++i) {
    int free = kFree;
    if (!unfinished[i].state.compare_exchange_strong(free, kFilling, std::memory_order_acquire)) continue;
    name.copy(unfinished[i].name, name.size());
    unfinished[i].name[name.size()] = '\0';
    unfinished[i].device = device;
    unfinished[i].inode = inode;
    unfinished[i].state.store(kMarked, std::memory_order_release);
    slot_ = i;
    return;
  }
}

void UnfinishedMark::Clear() {
  if (slot_ < 0) return;
  unfinished[slot_].state.store(kFree, std::memory_order_release);
  slot_ = -1;
}

void RemoveUnfinishedFiles() {
  for (Unfinished& file : unfinished) {
    int marked = kMarked;
    if (!file.state.compare_exchange_strong(marked, kFree, std::memory_order_acquire)) continue;
    if (StillOurs(file.name, file.device, file.inode)) unlink(file.name);
  }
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
    unfinished_.Mark(name_, device_, inode_);
  }
  CheckStream();
}

PictureFile::~PictureFile() {
  if (stream_ != nullptr) fclose(stream_);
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
    unfinished_.Clear();
    return true;
  }
  Report();
  RemoveIfOurs();
  unfinished_.Clear();
  return false;
}

bool PictureFile::Discard() {
  if (stream_ == nullptr) return false;
  fclose(stream_);
  stream_ = nullptr;
  const bool removed = regular_ && StillOurs(name_.c_str(), device_, inode_) && unlink(name_.c_str()) == 0;
  unfinished_.Clear();
  return removed;
}

void PictureFile::Report() const { ReportWriteFailure(messages_, name_.c_str(), error_); }

void PictureFile::RemoveIfOurs() const {
  if (regular_ && StillOurs(name_.c_str(), device_, inode_)) unlink(name_.c_str());
}
