#include "engine/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

/// Links followed from a name before it counts as a loop, as the system's
/// own limit for a path.
constexpr int kMostLinks = 40;
/// Part names tried in one folder when the first ones are taken (left by
/// an earlier process of the same number, or written by another thread).
constexpr int kMostPartNames = 1000;
/// The longest name of one entry in a folder.
constexpr size_t kLongestEntryName = NAME_MAX;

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

/// The folder part of name, with its last "/"; empty for a bare name.
std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

/// The file a name stands for once the links of its last part are followed,
/// whether or not that file exists yet: the name itself when it is no link.
/// A loop of links gives ELOOP in error.
std::string FileBehind(const std::string& path, int& error) {
  std::string name = path;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
    char text[PATH_MAX];
    const ssize_t length = readlink(name.c_str(), text, sizeof text);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof text) return name;
    const std::string to(text, static_cast<size_t>(length));
    name = to.front() == '/' ? to : FolderOf(name) + to;
  }
  error = ELOOP;
  return name;
}

/// The name the bytes for base in folder are written under, attempt 1, 2 ...:
/// "base.part-PID", "base.part-PID-2", the base cut short where the whole
/// would not fit in a folder entry.
std::string PartName(const std::string& folder, const std::string& base, int attempt) {
  std::string suffix(".part-");
  suffix += std::to_string(getpid());
  if (attempt > 1) {
    suffix += '-';
    suffix += std::to_string(attempt);
  }
  const size_t room = kLongestEntryName - suffix.size();
  return folder + base.substr(0, room) + suffix;
}

/// stat's view of name (links followed); false when it names nothing.
bool Look(const std::string& name, struct stat& info) { return stat(name.c_str(), &info) == 0; }

}  // namespace

bool WholeOutputAt(const std::string& name) {
  struct stat info {};
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

std::string WriteErrorText(int error) {
  // In the system's style of reasons, as RegularFile gives for its input.
  return error == kNotRegular ? "Not a regular file" : strerror(error);
}

OutputFile::OutputFile(const std::string& path, Sync sync) : sync_(sync) {
  struct stat existing {};
  if (Look(path, existing) && !S_ISREG(existing.st_mode)) {
    OpenInPlace(path);
    if (open() || error_ != 0) return;
    // It became a regular file in between: written beside it after all.
  }
  int error = 0;
  const std::string target = FileBehind(path, error);
  if (error != 0) {
    writing_ = target_ = path;
    error_ = error;
    return;
  }
  OpenBeside(target);
}

OutputFile::~OutputFile() { Abandon(); }

void OutputFile::OpenInPlace(const std::string& path) {
  target_ = writing_ = path;
  // Not created, not truncated (a device has no length), and not waited
  // on: a pipe nobody reads fails at once rather than hang the program.
  errno = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = ErrnoOr(EIO);
    return;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
    close(fd);
    return;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error_ = ErrnoOr(EIO);
    close(fd);
    return;
  }
  inPlace_ = true;
  descriptor_ = fd;
}

void OutputFile::OpenBeside(const std::string& target) {
  target_ = writing_ = target;
  const std::string folder = FolderOf(target);
  const std::string base = target.substr(folder.size());
  if (base.empty() || base == "." || base == "..") {
    error_ = target.empty() ? ENOENT : EISDIR;
    return;
  }
  struct stat existing {};
  const bool exists = Look(target, existing);
  // A file this process may not write keeps it, as writing in place would.
  if (exists && access(target.c_str(), W_OK) != 0) {
    error_ = ErrnoOr(EACCES);
    return;
  }
  for (int attempt = 1; descriptor_ < 0 && attempt <= kMostPartNames; ++attempt) {
    writing_ = PartName(folder, base, attempt);
    errno = 0;
    // Made with the mode a plain create gives, so the umask applies.
    descriptor_ = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) {
    error_ = ErrnoOr(EEXIST);
    return;
  }
  if (exists) {
    // The file that takes the name keeps the owner (where allowed) and
    // permissions of the one it replaces; the owner first, as a change of
    // owner may clear mode bits.
    if (fchown(descriptor_, existing.st_uid, existing.st_gid) != 0) errno = 0;
    if (fchmod(descriptor_, existing.st_mode & 07777) != 0) errno = 0;
  }
  struct stat info {};
  if (fstat(descriptor_, &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
    unfinished_.Mark(writing_, device_, inode_);
  }
}

FILE* OutputFile::stream() {
  if (stream_ != nullptr || !open()) return stream_;
  stream_ = fdopen(descriptor_, "wb");
  if (stream_ == nullptr) Fail(ErrnoOr(ENOMEM));
  return stream_;
}

void OutputFile::Close() {
  errno = 0;
  if (stream_ != nullptr) {
    if (fclose(stream_) != 0) Fail(ErrnoOr(EIO));
  } else if (close(descriptor_) != 0) {
    Fail(ErrnoOr(EIO));
  }
  stream_ = nullptr;
  descriptor_ = -1;
}

bool OutputFile::Finish() {
  if (!open()) {
    Fail(EBADF);
    return false;
  }
  errno = 0;
  if (stream_ != nullptr && (fflush(stream_) != 0 || ferror(stream_))) Fail(ErrnoOr(EIO));
  // The name may have become a device or a pipe since it was looked at:
  // that is never renamed over.
  struct stat now {};
  const bool replacing = !inPlace_ && Look(target_, now);
  if (error_ == 0 && replacing && !S_ISREG(now.st_mode)) Fail(kNotRegular);
  errno = 0;
  const bool synced = sync_ == Sync::kAlways || replacing;
  if (error_ == 0 && !inPlace_ && synced && fsync(descriptor_) != 0) Fail(ErrnoOr(EIO));
  Close();
  if (inPlace_) return error_ == 0;
  errno = 0;
  if (error_ == 0 && rename(writing_.c_str(), target_.c_str()) != 0) Fail(ErrnoOr(EIO));
  if (error_ != 0 && StillOurs(writing_.c_str(), device_, inode_)) unlink(writing_.c_str());
  unfinished_.Clear();
  return error_ == 0;
}

bool OutputFile::Abandon() {
  if (!open()) return true;
  const int kept = error_;
  Close();
  error_ = kept;
  bool removed = true;
  if (!inPlace_) removed = StillOurs(writing_.c_str(), device_, inode_) && unlink(writing_.c_str()) == 0;
  unfinished_.Clear();
  return removed;
}

std::string OutputPlaceProblem(const std::string& path) {
  if (path.empty()) return "names no file";
  int error = 0;
  const std::string target = FileBehind(path, error);
  if (error != 0) return WriteErrorText(error);
  struct stat info {};
  if ((Look(target, info) && S_ISDIR(info.st_mode)) || target.back() == '/') return "is a folder";
  const std::string folder = FolderOf(target);
  if (folder.empty()) return {};
  const bool looked = Look(folder, info);
  if (!looked && errno == ENOENT) return "the folder " + folder + " does not exist";
  if ((!looked && errno == ENOTDIR) || (looked && !S_ISDIR(info.st_mode))) return folder + " is not a folder";
  if (!looked) return folder + ": " + strerror(errno);
  return {};
}
