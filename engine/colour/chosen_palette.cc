#include "engine/colour/chosen_palette.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/colour/gimp_palette.h"
#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "engine/files/regular_file.h"

namespace {

/// True when the file open at its start is a GIMP palette; leaves it at its
/// start again.
bool StartsAsGimpPalette(FILE* file) {
  char line[kGimpLineChars + 2];
  bool gimp = false;
  if (fgets(line, sizeof line, file) != nullptr) {
    std::string first(line);
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
    gimp = IsGimpPaletteStart(first);
  }
  rewind(file);
  return gimp;
}

}  // namespace

Palette PaletteOfColourFile(FILE* file, const char* path, const MessageSink& messages) {
  if (!StartsAsGimpPalette(file)) return ColormapPalette(file, path, messages);
  std::string error;
  const std::optional<CycleColours> colours = ReadGimpPalette(file, error);
  if (!colours) {
    ReportColormapProblem(messages, "Error: could not read colormap ", path, error.c_str());
    return BuiltinPalette();
  }
  return PaletteOf(*colours);
}

std::optional<Palette> ColoursOfColourFile(FILE* file, std::string& problem) {
  if (StartsAsGimpPalette(file)) {
    std::string error;
    const std::optional<CycleColours> colours = ReadGimpPalette(file, error);
    if (colours) return PaletteOf(*colours);
    problem = "does not read as a GIMP palette (" + error + ")";
    return std::nullopt;
  }
  bool heldNumber = false;
  const Palette palette = ColormapPalette(file, "", MessageSink{}, &heldNumber);
  if (ferror(file)) {
    problem = std::string("cannot be read (") + strerror(errno != 0 ? errno : EIO) + ")";
    return std::nullopt;
  }
  if (!heldNumber) {
    problem = "holds no colours";
    return std::nullopt;
  }
  return palette;
}

Palette ChosenPalette(const EngineSettings& s, const MessageSink& messages) {
  if (s.palette) return PaletteOf(*s.palette);
  if (!s.useColormap) {
    if (s.paletteName.empty()) return BuiltinPalette();
    const std::optional<CycleColours> named = GradientOfName(s.paletteName);
    return named ? PaletteOf(*named) : BuiltinPalette();
  }
  const char* path = s.colormapPath.c_str();
  // A colormap may be named by a picture's text or a parameter set as well as
  // typed: only a regular file is opened, so that a pipe or a device cannot
  // hold the run.
  RegularFile file(path);
  FILE* colormap = file.ReleaseToStream();
  if (file.notRegular()) {
    // It is there but holds no colours to read: said as a failed read.
    ReportColormapProblem(messages, "Error: could not read colormap ", path, file.error().c_str());
    return BuiltinPalette();
  }
  if (colormap == nullptr) {
    ReportColormapProblem(messages, "Error: could not open colormap ", path, nullptr);
    return BuiltinPalette();
  }
  const Palette palette = PaletteOfColourFile(colormap, path, messages);
  fclose(colormap);
  return palette;
}
