// What a picture of ours is made from, as its texts record it and as every
// step that colours or writes it reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/map/escape.h"
#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"

/// Everything a picture of ours records about how it was made.
struct PictureText {
  CoefficientSet set;
  PictureFrame frame;        ///< view and size
  std::string colormapPath;  ///< as given; empty for the built-in palette
  /// The 120 colours the picture was coloured with, when known: they, not
  /// the colormap file, colour it again.
  std::optional<CycleColours> palette;
  std::optional<uint32_t> seed;  ///< the random run's seed
  int32_t smoothing = 0;         ///< samples per side; 0: a palette picture
  Colouring colouring;           ///< how its counts became colours
  /// The named palette it was coloured with (for its command line; the
  /// Palette text holds the colours); empty: none named.
  std::string paletteName;
  std::string software;  ///< "ombrith 1.6.0"
  /// The map's LyapunovExponent as a picture's Lyapunov text gave it (NaN
  /// for "nan", -inf for "-inf"); none when it had none or it did not read.
  /// Only read: a picture written gets the exponent of its set, whatever
  /// this holds.
  std::optional<double> lyapunov;
  /// Its score (engine/picture/picture_score), read from its Score text; none when
  /// it has none. Not among PictureChunks: it is known after the pixels.
  std::optional<double> score;
  /// Its Coefficients text is written, beside Map when the set has exact
  /// letters, and its command line names a set without them by
  /// --coefficients: a map given by its coefficients, or a video's frame.
  bool coefficientsText = false;
};
