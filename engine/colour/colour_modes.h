// The colour modes, one row each: what the command line, --help, picture
// texts, the viewer's colour panel and every writer know of a mode. A new
// mode is a new row; one that finds its positions a new way brings the
// function that does: a samplePosition for each sample, as SmoothPosition
// here, or a case of CountPositionsOf (engine/colour/count_colours) for counts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/map/settings.h"
#include "engine/map/smooth_position.h"

/// How a mode finds the position p of a pixel.
enum class PositionRule {
  kCount,      ///< by its escape count alone: p = n
  kHistogram,  ///< by its count's share of the picture's samples, looked over before the first row
  kSample,     ///< each sample by its own count and squared distance (samplePosition)
};

/// One colour mode.
struct ColourModeRow {
  ColourMode mode;
  const char* name;   ///< as --colour takes it and the Colouring text writes it: "smooth"
  const char* label;  ///< in the viewer's colour panel: "Smooth"
  /// What --help says of it: "no steps between counts". --help adds that
  /// the default mode is the default, and what a blending one needs.
  const char* help;
  PositionRule positions;
  /// For kSample, the position of each sample; null for the others.
  SamplePosition samplePosition;
  /// Positions fall between whole numbers, so colours blend two palette
  /// entries whatever the speed and offset.
  bool blends;
};

/// Every mode, in the order --help, the error texts and the colour panel
/// list them.
extern const std::span<const ColourModeRow> kColourModes;

/// The row of mode.
const ColourModeRow& ColourModeRowOf(ColourMode mode);
/// The mode's name as written on the command line and in picture texts.
const char* ColourModeName(ColourMode mode);
/// The mode of a name (exactly, as listed); nothing for an unknown one.
std::optional<ColourMode> ColourModeOfName(std::string_view name);
/// The names as the messages list them: "cycle, smooth or histogram".
std::string ColourModeNames();

/// True when mode's positions are each sample's own, found from the squared
/// distances beside the counts; false when they are one per count.
bool PositionsBySample(ColourMode mode);

/// words joined as a sentence lists alternatives: "a", "a or b", "a, b or c".
std::string AlternativesText(std::span<const std::string> words);
