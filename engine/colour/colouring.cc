/*
 * Converts a Colouring to its one-line text and back, and supplies what the count modes need: a
 * test for colours that stay on palette entries, and positions equal to the counts.
 */
#include "engine/colour/colouring.h"

#include <cmath>

#include "engine/files/whole_number.h"

namespace {

bool IsWholeNumber(double x) { return std::isfinite(x) && std::floor(x) == x; }

}  // namespace

std::string ColouringText(const Colouring& colouring) {
  return std::string(ColourModeName(colouring.mode)) + " " + ShortestDecimalText(colouring.speed) + " " +
         ShortestDecimalText(colouring.offset);
}

std::optional<Colouring> ParseColouringText(const std::string& text) {
  const size_t first = text.find(' ');
  // npos + 1 would wrap to 0, so a missing first space is carried over and one test covers both.
  const size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::optional<ColourMode> mode = ColourModeOfName(std::string_view(text).substr(0, first));
  const std::optional<double> speed = ParseDecimalNumber(text.substr(first + 1, second - first - 1));
  const std::optional<double> offset = ParseDecimalNumber(text.substr(second + 1));
  // !(speed > 0) also refuses NaN, which a test for speed <= 0 would let through.
  if (!mode || !speed || !(*speed > 0) || !offset) return std::nullopt;
  return Colouring{*mode, *speed, *offset};
}

bool ColoursArePaletteEntries(const Colouring& colouring) {
  return !ColourModeRowOf(colouring.mode).blends && IsWholeNumber(colouring.speed) &&
         IsWholeNumber(colouring.offset);
}

CountPositions CyclePositions() {
  CountPositions positions;
  for (int n = 0; n <= kStepCap; ++n) positions[n] = n;
  return positions;
}
