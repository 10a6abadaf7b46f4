// The colours a viewer shows its map in: the palette chosen (a colour file's,
// a gradient, the picture's own) and the palette in force, which is it
// reversed when asked; the colouring (mode, offset, speed); and the rate
// colour cycling moves the offset at. The name the colour panel gives the
// palette, and what a picture saved of the view records of its colours,
// follow from them. A viewer starts in the built-in palette.
#pragma once

#include <string>

#include "engine/map/palette_entries.h"
#include "engine/map/settings.h"
#include "engine/picture/picture_text.h"

/// Colours a second the offset moves by when cycling, unless chosen
/// otherwise.
constexpr double kDefaultCycleRate = 20;

class ViewerColours {
 public:
  ViewerColours();

  /// Takes a picture's own colouring and colours: the palette it carries
  /// (its colormap file, wherever it is or is not, is only their name),
  /// else the gradient it names. Returns the colormap file it names when it
  /// gives neither, for the caller to read and Choose; else empty.
  std::string Open(const PictureText& text);
  /// A palette chosen, as the user named it: a colour file's path, a
  /// gradient's name, or neither (the built-in palette).
  void Choose(const Palette& palette, std::string colormapPath = {}, std::string paletteName = {});
  /// Chooses the named gradient (GradientNames); false for an unknown name.
  bool ChooseGradient(const std::string& name);

  /// Each false when it changed nothing: the same Reverse, an offset not
  /// finite, a speed not above 0 or not finite.
  bool SetReversed(bool reversed);
  void SetMode(ColourMode mode) { colouring_.mode = mode; }
  bool SetOffset(double offset);
  bool SetSpeed(double speed);
  /// A rate not above 0 (or not finite) changes nothing.
  void SetCycleRate(double coloursPerSecond);
  /// Moves the offset as seconds of cycling do: by the rate times seconds,
  /// taken onto the cycle (0 to 120), where however long it runs it keeps
  /// its precision. False when it changed nothing.
  bool AdvanceCycle(double seconds);

  /// The palette in force: the one chosen, reversed when asked.
  const Palette& InForce() const { return palette_; }
  const Colouring& CurrentColouring() const { return colouring_; }
  bool Reversed() const { return reversed_; }
  double CycleRate() const { return cycleRate_; }
  /// The colour file chosen, as the system names it; empty for none.
  const std::string& ColormapPath() const { return colormapPath_; }
  /// The name the panel shows for the palette chosen: its file's name, its
  /// gradient's (colours that are a gradient's are named by it, as a
  /// picture records its colours, not their name), or "the picture's own".
  std::string Label() const;
  /// Writes the colouring and the names of the colours into view, as a
  /// picture saved of it records them. Reversed colours have no file or
  /// name that gives them: the Palette text alone holds them.
  void RecordIn(PictureText& view) const;

 private:
  Palette chosen_;  ///< as chosen: a file's, a gradient, the picture's own
  bool reversed_ = false;
  Palette palette_;  ///< in force
  Colouring colouring_;
  std::string colormapPath_;
  std::string paletteName_;  ///< the gradient chosen; empty for none or the rainbow
  double cycleRate_ = kDefaultCycleRate;

  /// The palette in force from the one chosen.
  void Apply();
};
