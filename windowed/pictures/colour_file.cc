#include "windowed/pictures/colour_file.h"

#include <cstdio>
#include <memory>

#include "engine/colour/chosen_palette.h"
#include "engine/files/regular_file.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

/// Opens the colormap at name for reading when it is a regular file; else
/// none, with the reason in messages.
File OpenColormap(const std::string& name, std::string* messages) {
  RegularFile file(name);
  FILE* stream = file.ReleaseToStream();
  if (file.notRegular()) {
    *messages = "The colormap " + name + " is not a regular file: the colours stay as they were.";
  } else if (stream == nullptr) {
    *messages = "Cannot open the colormap " + name + " - " + file.error();
  }
  return File(stream, fclose);
}

}  // namespace

ColourFileRead ReadColourFile(const std::string& name) {
  ColourFileRead read;
  const File file = OpenColormap(name, &read.messages);
  if (file == nullptr) return read;
  std::string problem;
  read.palette = ColoursOfColourFile(file.get(), problem);
  if (!read.palette)
    read.messages = "The colour file " + name + " " + problem + ": the colours stay as they were.";
  return read;
}
