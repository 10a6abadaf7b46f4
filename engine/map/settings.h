// The settings of a run: what a front end fills in before it starts one, and
// the one value the engine hands down to everything it calls.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/map/quadratic_map.h"
#include "engine/map/shard.h"

/// Sizes that bound the texts of EngineSettings: each keeps at most one
/// character fewer (12 letters of a code, 511 characters of an output name,
/// 259 of a colormap path), and longer text is cut where it comes in.
constexpr size_t kSpecificCodeSize = 13;
constexpr size_t kOutputNameSize = 512;
constexpr size_t kColormapPathSize = 260;

/// Colours a picture cycles through: a pixel's colour is its escape count
/// mod 120.
constexpr int kColourCycle = 120;

/// An 8-bit sRGB colour.
struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

/// The 120 colours a picture cycles through, P[0] to P[119]: entry 0
/// (count mod 120 = 0) first.
using CycleColours = std::array<Rgb, kColourCycle>;

/// Whether a run draws sets at random. Each keeps its number (0, 1, 2)
/// wherever one is written as a number.
enum class RandomMode : int32_t {
  kOff = 0,       ///< /R-: only the specific code is rendered
  kNotGiven = 1,  ///< no /R: the specific code when one is given, else random
  kOn = 2,        ///< /R+: random, whatever code is given
};

/// Which escape iteration renders: the plain scalar reference, one SIMD
/// width, or (kAuto) the widest the processor has.
enum class RenderKernel : int32_t { kAuto, kScalar, kSse2, kAvx2, kAvx512 };

/// How a pixel's position is found; each mode is a row of kColourModes
/// (engine/colour/colour_modes).
enum class ColourMode {
  kCycle,      ///< p = n
  kSmooth,     ///< p = n plus the fraction of the way the last step went past the limit
  kHistogram,  ///< p = floor(119 x the share of escaped samples with count <= n)
};

/// What a picture is written as; each kind is a row of kOutputKinds
/// (engine/picture/output_kind).
enum class OutputKind {
  kBitmap,  ///< an 8-bit bitmap, the default
  kPng,     ///< a PNG that records the map, view and size it shows
  kMatrix,  ///< a text matrix of escape counts
};

/// A picture's colouring: the mode, and how positions map onto the cycle
/// colours: q = p x speed + offset.
struct Colouring {
  ColourMode mode = ColourMode::kCycle;
  double speed = 1.0;
  double offset = 0.0;
  bool operator==(const Colouring&) const = default;
};

/// The run settings. Start values are the console program's defaults.
struct EngineSettings {
  double left = -5, right = 5, top = 5, bottom = -5;  ///< view rectangle
  int32_t width = 640, height = 480;                  ///< picture size in pixels
  int32_t screenLevel = 2, diskLevel = 0;             ///< logging levels
  bool writeInfo = false;                             ///< append an info file per picture
  OutputKind output = OutputKind::kBitmap;            ///< what each picture is written as
  RandomMode randomMode = RandomMode::kNotGiven;
  int32_t countLimit = -1;   ///< pictures per random run; < 0: no limit
  std::string specificCode;  ///< letters of the set to render
  /// The map to render given by its twelve coefficients (--coefficients, or
  /// a picture's Coefficients text): when set, it is the map, not
  /// specificCode's letters.
  std::optional<CoefficientSet> coefficients;
  std::string outputName;    ///< the picture's file name; empty: its code
  bool useColormap = false;  ///< colormapPath's colours, not the built-in ones
  std::string colormapPath;
  /// Colours given directly (a picture's own), used instead of the colormap
  /// file or the built-in ones; colormapPath is then only a name. Every
  /// palette a run uses comes through ChosenPalette, which looks here first.
  std::optional<CycleColours> palette;
  RenderKernel renderKernel = RenderKernel::kAuto;  ///< tests and benchmarks pick one
  RenderKernel searchKernel = RenderKernel::kAuto;  ///< search look-ahead width; kScalar: none
  int32_t renderThreads = 0;                        ///< rendering threads; 0: one per processor
  int32_t smoothing = 0;                            ///< PNG samples per side (1 to 8); 0: palette PNG
  int64_t seed = -1;                                ///< the random run's seed; < 0: the clock's
  Colouring colouring;  ///< how counts become colours; the default is count mod 120
  /// A named palette (engine/colour/gradients) used when no colours are given
  /// directly and no colormap is; empty: the built-in one.
  std::string paletteName;
  /// Each picture's view framed on its map's slow region (engine/map/framing),
  /// found in a preview of the view rectangle; false: that rectangle itself.
  bool autoFrame = false;
  /// A NumPy file that also receives the picture's raw counts; empty: none.
  std::string npyPath;
  /// A run keeps only PNG pictures scoring at least this
  /// (engine/picture/picture_score), rendered whole and then dropped; none: every
  /// picture. ombrith takes it for random runs alone.
  std::optional<double> minScore;
  /// A picture this run must never replace (the one it was started from);
  /// empty: none. Output names that are this file are named otherwise.
  std::string sourcePicture;
  /// This run's part of a job split in shards (engine/map/shard); none: the
  /// whole job as one run, as without shards. A sharded random run is a list
  /// of seeded sub-runs of one find each, and this shard runs its share.
  std::optional<Shard> shard;
};

/// Most samples per side of a smoothed pixel.
constexpr int32_t kMostSmoothing = 8;

/// text as a setting keeps it: up to its first zero byte, and at most most
/// characters of that.
inline std::string CutText(std::string_view text, size_t most) {
  return std::string(text.substr(0, std::min(text.find('\0'), most)));
}
