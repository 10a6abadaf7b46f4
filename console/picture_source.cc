#include "console/picture_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/regular_file.h"
#include "engine/files/text_encoding.h"
#include "engine/map/letter_code.h"
#include "engine/picture/png_reader.h"

namespace {

/// One line on standard error, whatever the screen level: what a picture
/// lacks makes the new one differ from it, and nothing else would say so.
void Warn(const char* source, const std::string& what) {
  fprintf(stderr, "ombrith: --from %s: %s\n", PrintableText(source).c_str(), what.c_str());
}

/// A picture that records no colours of its own (an older one) is coloured
/// by the colormap it names (a text of the file, so shown escaped). That file is outside input: it is read only
/// when it is a regular file, never a device or a pipe that would wait for
/// ever; one that is not there is said, as its colours are then lost.
bool UsableColormap(const std::string& path, const char* source) {
  struct stat info;
  if (path.empty()) return true;
  if (stat(path.c_str(), &info) != 0) {
    Warn(source, "colormap " + PrintableText(path) + " cannot be opened (" + strerror(errno) +
                     ") and the picture records no colours of its own: using the built-in palette");
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  Warn(source, "colormap " + PrintableText(path) + " is not a regular file: using the built-in palette");
  return false;
}

void Apply(const PictureText& text, EngineSettings& s) {
  const std::optional<std::string> letters = ExactLetters(text.set);
  s.specificCode = letters ? CutText(*letters, kSpecificCodeSize - 1) : std::string();
  // A map without a code (a frame between maps) is given by its coefficients.
  if (letters) {
    s.coefficients.reset();
  } else {
    s.coefficients = text.set;
  }
  s.left = text.frame.left;
  s.right = text.frame.right;
  s.top = text.frame.top;
  s.bottom = text.frame.bottom;
  s.width = text.frame.width;
  s.height = text.frame.height;
  s.useColormap = !text.colormapPath.empty();
  s.colormapPath = CutText(text.colormapPath, kColormapPathSize - 1);
  s.palette = text.palette;
  s.smoothing = text.smoothing;
  s.colouring = text.colouring;
  s.output = OutputKind::kPng;
}

}  // namespace

std::pair<std::optional<PictureText>, std::string> ReadPictureText(const char* path) {
  // Looked at before it is opened: a pipe or a device would wait or act.
  RegularFile file(path);
  FILE* in = file.ReleaseToStream();
  if (file.folder()) return {std::nullopt, "is a folder, not a PNG file"};
  if (in == nullptr) return {std::nullopt, "cannot be opened (" + file.error() + ")"};
  const PngTextResult png = ReadPicturePng(in);
  fclose(in);
  if (!png.ok) return {std::nullopt, png.problem};
  const PictureTextResult parsed = ParsePictureChunks(png.text);
  if (!parsed.text) return {std::nullopt, parsed.problem};
  for (const std::string& warning : parsed.warnings) Warn(path, warning);
  return {parsed.text, {}};
}

std::string LoadPictureSettings(const char* path, EngineSettings& settings) {
  auto [read, problem] = ReadPictureText(path);
  if (!read) return problem;
  PictureText picture = *read;
  if (!picture.palette && !UsableColormap(picture.colormapPath, path)) picture.colormapPath.clear();
  Apply(picture, settings);
  // Whatever the options then change, no picture of the run replaces it.
  settings.sourcePicture = path;
  return {};
}
