#include "console/picture_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/letter_code.h"
#include "engine/output_names.h"
#include "engine/png_reader.h"

namespace {

bool SameFile(const char* a, const char* b) {
  struct stat first, second;
  return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

/// One line on standard error, whatever the screen level: what a picture
/// lacks makes the new one differ from it, and nothing else would say so.
void Warn(const char* source, const std::string& what) {
  fprintf(stderr, "ombrith: --from %s: %s\n", source, what.c_str());
}

/// A picture that records no colours of its own (an older one) is coloured
/// by the colormap it names. That file is outside input: it is read only
/// when it is a regular file, never a device or a pipe that would wait for
/// ever; one that is not there is said, as its colours are then lost.
bool UsableColormap(const std::string& path, const char* source) {
  struct stat info;
  if (path.empty()) return true;
  if (stat(path.c_str(), &info) != 0) {
    Warn(source, "colormap " + path + " cannot be opened (" + strerror(errno) +
                     ") and the picture records no colours of its own: using the built-in palette");
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  Warn(source, "colormap " + path + " is not a regular file: using the built-in palette");
  return false;
}

void Apply(const PictureText& text, EngineSettings& s) {
  const std::optional<std::string> letters = ExactLetters(text.set);
  s.specificCode = letters ? CutText(*letters, kSpecificCodeSize - 1) : std::string();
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
  s.writePng = true;
}

}  // namespace

std::string LoadPictureSettings(const char* path, EngineSettings& settings) {
  FILE* in = fopen(path, "rb");
  if (in == nullptr) return std::string("cannot be opened (") + strerror(errno) + ")";
  struct stat info;
  PngTextResult png;
  if (fstat(fileno(in), &info) == 0 && S_ISDIR(info.st_mode)) {
    png.problem = "is a folder, not a PNG file";
  } else {
    png = ReadPngText(in);
  }
  fclose(in);
  if (!png.ok) return png.problem;
  const PictureTextResult parsed = ParsePictureChunks(png.text);
  if (!parsed.text) return parsed.problem;
  for (const std::string& warning : parsed.warnings) Warn(path, warning);
  PictureText picture = *parsed.text;
  if (!picture.palette && !UsableColormap(picture.colormapPath, path)) picture.colormapPath.clear();
  Apply(picture, settings);
  return {};
}

void KeepSourcePicture(const char* sourcePath, EngineSettings& s) {
  if (s.randomMode == RandomMode::kOn) return;
  const CoefficientSet set = DecodeLetters(s.specificCode.c_str(), s.specificCode.size());
  if (!SameFile(ImageFileName(set, s).c_str(), sourcePath)) return;
  // The source may carry that name itself: then a number is added, the
  // first that does not name the source.
  char name[kOutputNameSize];
  for (int copy = 1;; ++copy) {
    char number[16] = "";
    if (copy > 1) snprintf(number, sizeof number, "%d.", copy);
    snprintf(name, sizeof name, "%s%ldx%ld.%s%s", EncodeLetters(set).text, static_cast<long>(s.width),
             static_cast<long>(s.height), number, s.writeMatrix ? "MAT" : "PNG");
    if (!SameFile(name, sourcePath)) break;
  }
  s.outputName = CutText(name, kOutputNameSize - 1);
}
