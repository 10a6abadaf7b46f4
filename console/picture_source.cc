#include "console/picture_source.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/letter_code.h"
#include "engine/png_reader.h"

namespace {

bool SameFile(const char* a, const char* b) {
  struct stat first, second;
  return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

void Apply(const PictureText& text, EngineSettings& s) {
  const std::optional<std::string> letters = ExactLetters(text.set);
  SetField(s.specificCode, letters ? letters->c_str() : "");
  s.left = text.frame.left;
  s.right = text.frame.right;
  s.top = text.frame.top;
  s.bottom = text.frame.bottom;
  s.width = text.frame.width;
  s.height = text.frame.height;
  s.useColormap = text.colormapPath.empty() ? 0 : 1;
  SetField(s.colormapPath, text.colormapPath.c_str());
  s.writePng = 1;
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
  Apply(*parsed.text, settings);
  return {};
}

void KeepSourcePicture(const char* sourcePath, EngineSettings& s) {
  if (s.randomMode == kRandomOn) return;
  const CoefficientSet set = DecodeLetters(s.specificCode, strlen(s.specificCode));
  if (!SameFile(ImageFileName(set, s.writeMatrix != 0, s).text, sourcePath)) return;
  char name[kOutputNameSize];
  snprintf(name, sizeof name, "%s%ldx%ld.%s", EncodeLetters(set).text, static_cast<long>(s.width),
           static_cast<long>(s.height), s.writeMatrix ? "MAT" : "PNG");
  SetField(s.outputName, name);
}
