/*
 * Keeps what is known of each colour mode in one constant table and answers lookups by scanning
 * it. Going from mode to row always succeeds, while going from name to mode may give nothing. The
 * names listed in messages come from the same rows, so a new row is found, named and listed
 * without further changes here.
 */
#include "engine/colour/colour_modes.h"

#include <vector>

#include "engine/map/escape_rules.h"

namespace {

// The order matters: it is the order of the lists, and the first row is the one ColourModeRowOf
// falls back to.
constexpr ColourModeRow kRows[] = {
    {ColourMode::kCycle, "cycle", "Cycle", "count mod 120", PositionRule::kCount, nullptr, false},
    {ColourMode::kSmooth, "smooth", "Smooth", "no steps between counts", PositionRule::kSample, SmoothPosition,
     true},
    {ColourMode::kHistogram, "histogram", "Histogram", "each colour covering about as much of the picture",
     PositionRule::kHistogram, nullptr, false},
};

}  // namespace

const std::span<const ColourModeRow> kColourModes = kRows;

const ColourModeRow& ColourModeRowOf(ColourMode mode) {
  for (const ColourModeRow& row : kColourModes) {
    if (row.mode == mode) return row;
  }
  return kColourModes.front();
}

const char* ColourModeName(ColourMode mode) { return ColourModeRowOf(mode).name; }

std::optional<ColourMode> ColourModeOfName(std::string_view name) {
  for (const ColourModeRow& row : kColourModes) {
    if (name == row.name) return row.mode;
  }
  return std::nullopt;
}

std::string ColourModeNames() {
  std::vector<std::string> names;
  for (const ColourModeRow& row : kColourModes) names.emplace_back(row.name);
  return AlternativesText(names);
}

bool PositionsBySample(ColourMode mode) { return ColourModeRowOf(mode).positions == PositionRule::kSample; }

std::string AlternativesText(std::span<const std::string> words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    // For three words, i = 1 gives ", " and i = 2, the last, gives " or ": "a, b or c".
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}
