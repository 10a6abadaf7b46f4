/*
 * Appends without buffering after noting the file's length and identity, so that the append can be
 * cut off again. TakeBackAppend undoes one that succeeded, and also removes a file that a failed
 * append created.
 */
#include "engine/files/append_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/picture_file.h"

namespace {

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

bool AppendToTextFile(const char* name, const char* text, const MessageSink& messages, AppendMark* mark) {
  // Looked up before fopen, since mode "a" creates a missing file and would hide that it was new.
  struct stat existing {};
  const bool existed = stat(name, &existing) == 0;
  errno = 0;
  FILE* file = fopen(name, "a");
  if (file == nullptr) {
    ReportWriteFailure(messages, name, ErrnoOr(EIO));
    return false;
  }
  struct stat before {};
  const bool regular = fstat(fileno(file), &before) == 0 && S_ISREG(before.st_mode);
  if (mark != nullptr) *mark = AppendMark{regular, !existed, before.st_size, before.st_dev, before.st_ino};
  setvbuf(file, nullptr, _IONBF, 0);  // nothing left buffered once cut back
  fputs(text, file);
  int error = 0;
  if (fflush(file) != 0 || ferror(file)) error = ErrnoOr(EIO);
  if (error != 0 && regular) {
    // Cut through the open descriptor, so that it reaches the file written to even if the name has
    // moved on.
    if (ftruncate(fileno(file), before.st_size) != 0) { /* nothing more to do */
    }
  }
  // A close error counts only when no earlier error is kept.
  if (fclose(file) != 0 && error == 0) error = ErrnoOr(EIO);
  if (error == 0) return true;
  ReportWriteFailure(messages, name, error);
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
