#include "windowed/pictures/viewer_colours.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"

ViewerColours::ViewerColours() : chosen_(BuiltinPalette()), palette_(chosen_) {}

std::string ViewerColours::Open(const PictureText& text) {
  colouring_ = text.colouring;
  const std::optional<CycleColours> named = GradientOfName(text.paletteName);
  if (named) paletteName_ = text.paletteName;
  std::string toRead;
  if (text.palette) {
    chosen_ = PaletteOf(*text.palette);
    colormapPath_ = text.colormapPath;
  } else if (named) {
    chosen_ = PaletteOf(*named);
  } else {
    toRead = text.colormapPath;
  }
  Apply();
  return toRead;
}

void ViewerColours::Choose(const Palette& palette, std::string colormapPath, std::string paletteName) {
  chosen_ = palette;
  colormapPath_ = std::move(colormapPath);
  paletteName_ = std::move(paletteName);
  Apply();
}

bool ViewerColours::ChooseGradient(const std::string& name) {
  const std::optional<CycleColours> colours = GradientOfName(name);
  if (!colours) return false;
  // The rainbow is the built-in palette, which needs no name.
  Choose(PaletteOf(*colours), {}, name == kRainbowName ? std::string() : name);
  return true;
}

bool ViewerColours::SetReversed(bool reversed) {
  if (reversed == reversed_) return false;
  reversed_ = reversed;
  Apply();
  return true;
}

bool ViewerColours::SetOffset(double offset) {
  if (!std::isfinite(offset)) return false;
  colouring_.offset = offset;
  return true;
}

bool ViewerColours::SetSpeed(double speed) {
  if (!(speed > 0) || !std::isfinite(speed)) return false;
  colouring_.speed = speed;
  return true;
}

void ViewerColours::SetCycleRate(double coloursPerSecond) {
  if (coloursPerSecond > 0 && std::isfinite(coloursPerSecond)) cycleRate_ = coloursPerSecond;
}

bool ViewerColours::AdvanceCycle(double seconds) {
  double offset = std::fmod(colouring_.offset + cycleRate_ * seconds, static_cast<double>(kColourCycle));
  if (offset < 0) offset += kColourCycle;
  return SetOffset(offset);
}

std::string ViewerColours::Label() const {
  if (!colormapPath_.empty()) return colormapPath_.substr(colormapPath_.rfind('/') + 1);
  if (!paletteName_.empty()) return paletteName_;
  const CycleColours colours = ColoursOf(chosen_);
  for (std::string_view name : GradientNames()) {
    if (GradientOfName(name) == colours) return std::string(name);
  }
  return "the picture's own";
}

void ViewerColours::RecordIn(PictureText& view) const {
  view.colouring = colouring_;
  view.colormapPath = reversed_ ? std::string() : colormapPath_;
  view.paletteName = reversed_ ? std::string() : paletteName_;
}

void ViewerColours::Apply() {
  palette_ = chosen_;
  if (!reversed_) return;
  CycleColours colours = ColoursOf(chosen_);
  std::reverse(colours.begin(), colours.end());
  palette_ = PaletteOf(colours);
}
