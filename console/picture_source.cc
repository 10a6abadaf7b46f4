#include "console/picture_source.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/letter_code.h"
#include "engine/png_reader.h"
#include "engine/regular_file.h"

namespace {

/// A colormap named in a picture is outside input: it is read only when it
/// is a regular file, never a device or a pipe that would wait for ever.
bool UsableColormap(const std::string& path, const char* source) {
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
  fprintf(stderr, "ombrith: --from %s: colormap %s is not a regular file: using the built-in palette\n",
          source, path.c_str());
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
  s.writePng = true;
}

}  // namespace

std::string LoadPictureSettings(const char* path, EngineSettings& settings) {
  // Looked at before it is opened: a pipe or a device would wait or act.
  RegularFile file(path);
  FILE* in = file.ReleaseToStream();
  if (file.folder()) return "is a folder, not a PNG file";
  if (in == nullptr) return "cannot be opened (" + file.error() + ")";
  const PngTextResult png = ReadPicturePng(in);
  fclose(in);
  if (!png.ok) return png.problem;
  const PictureTextResult parsed = ParsePictureChunks(png.text);
  if (!parsed.text) return parsed.problem;
  PictureText picture = *parsed.text;
  if (!UsableColormap(picture.colormapPath, path)) picture.colormapPath.clear();
  Apply(picture, settings);
  // Whatever the options then change, no picture of the run replaces it.
  settings.sourcePicture = path;
  return {};
}
