#include "windowed/pictures/picture_save.h"

#include <unistd.h>

#include <cstdio>

#include "windowed/parameters/whole_file.h"

PictureSaveResult SavePngPicture(const std::string& path, const PictureText& text, const Palette& palette,
                                 const RenderMachine& machine, const RowWritten& rowWritten) {
  PictureSaveResult result;
  const RowWritten watched = [&](int32_t row) {
    if (rowWritten && !rowWritten(row)) result.cancelled = true;
    return !result.cancelled;
  };
  result.written = WriteWholeFileWith(path, [&](int fd) {
    // A stream of its own on a copy of the descriptor, closed here, so that
    // every byte is out of its buffer before the file is synced.
    const int copy = dup(fd);
    if (copy < 0) return false;
    FILE* out = fdopen(copy, "wb");
    if (out == nullptr) {
      close(copy);
      return false;
    }
    bool ok = false;
    try {
      ok = WritePngPicture(out, text, palette, machine, watched);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    ok = fflush(out) == 0 && ok;
    return fclose(out) == 0 && ok;
  });
  if (result.cancelled) result.written = false;
  return result;
}
