#include "engine/colouring.h"

#include <cmath>

#include "engine/whole_number.h"

namespace {

constexpr struct {
  ColourMode mode;
  const char* name;
} kModeNames[] = {
    {ColourMode::kCycle, "cycle"},
    {ColourMode::kSmooth, "smooth"},
    {ColourMode::kHistogram, "histogram"},
};

/// Doubles smaller than this in size are whole numbers of 64 bits at
/// their floor, and every whole number below it is a double: 2^52.
constexpr double kWholeBelow = 0x1p52;

bool IsWholeNumber(double x) { return std::isfinite(x) && std::floor(x) == x; }

/// clamp(fraction, 0, 1) with NaN taken as 0.
double ClampedFraction(double fraction) {
  if (!(fraction > 0.0)) return 0.0;
  return fraction < 1.0 ? fraction : 1.0;
}

}  // namespace

const char* ColourModeName(ColourMode mode) {
  for (const auto& m : kModeNames)
    if (m.mode == mode) return m.name;
  return kModeNames[0].name;
}

std::optional<ColourMode> ColourModeOfName(std::string_view name) {
  for (const auto& m : kModeNames)
    if (name == m.name) return m.mode;
  return std::nullopt;
}

bool ColourModeDrawn(ColourMode mode) { return mode != ColourMode::kSmooth; }

std::string ColouringText(const Colouring& colouring) {
  return std::string(ColourModeName(colouring.mode)) + " " + ShortestDecimalText(colouring.speed) + " " +
         ShortestDecimalText(colouring.offset);
}

std::optional<Colouring> ParseColouringText(const std::string& text) {
  const size_t first = text.find(' ');
  const size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::optional<ColourMode> mode = ColourModeOfName(std::string_view(text).substr(0, first));
  const std::optional<double> speed = ParseDecimalNumber(text.substr(first + 1, second - first - 1));
  const std::optional<double> offset = ParseDecimalNumber(text.substr(second + 1));
  if (!mode || !ColourModeDrawn(*mode) || !speed || !(*speed > 0) || !offset) return std::nullopt;
  return Colouring{*mode, *speed, *offset};
}

bool ColoursArePaletteEntries(const Colouring& colouring) {
  return colouring.mode != ColourMode::kSmooth && IsWholeNumber(colouring.speed) &&
         IsWholeNumber(colouring.offset);
}

double SmoothPosition(int count, double squaredDistance) {
  if (count >= kStepCap) return count;
  const double fraction = 1.0 - std::log2(std::log(squaredDistance) / kLnEscapeLimit);
  return count + ClampedFraction(fraction);
}

CountPositions CyclePositions() {
  CountPositions positions;
  for (int n = 0; n <= kStepCap; ++n) positions[n] = n;
  return positions;
}

CyclePlace PlaceOnCycle(double q, int length) {
  if (!std::isfinite(q)) return CyclePlace{};
  // A q below 2^52 in size has its floor as a 64-bit whole number exactly,
  // and its entry by the integer remainder: the same place as by floor and
  // fmod, which cost a library call each and keep colour cycling of a large
  // smooth picture from 30 frames a second. (A q of -0.0 gets t = -0.0, not
  // 0.0: the same colour.)
  if (std::fabs(q) < kWholeBelow) {
    int64_t whole = static_cast<int64_t>(q);  // toward zero
    if (static_cast<double>(whole) > q) --whole;
    int64_t entry = whole % length;
    if (entry < 0) entry += length;
    return CyclePlace{static_cast<int>(entry), q - static_cast<double>(whole)};
  }
  const double i = std::floor(q);
  // fmod of a whole double is exact, and |result| < length, so the entry
  // converts to int without overflow however large q is.
  double entry = std::fmod(i, static_cast<double>(length));
  if (entry < 0) entry += length;
  return CyclePlace{static_cast<int>(entry), q - i};
}

CyclePlace PlaceOfPosition(double p, const Colouring& colouring) {
  const double scaled = p * colouring.speed;
  return PlaceOnCycle(scaled + colouring.offset, kColourCycle);
}

uint8_t MixChannel(uint8_t a, uint8_t b, double t) {
  // 0 <= t <= 1 keeps the sum within [0, 255.5], so the floor is 0 to 255.
  // The sum is not negative, so truncation is its floor.
  const double mixed = (1.0 - t) * a + t * b;
  return static_cast<uint8_t>(static_cast<int>(mixed + 0.5));
}

Rgb ColourAtPlace(const Rgb* colours, int length, const CyclePlace& place) {
  const Rgb& from = colours[place.entry];
  const Rgb& to = colours[(place.entry + 1) % length];
  return Rgb{MixChannel(from.red, to.red, place.t), MixChannel(from.green, to.green, place.t),
             MixChannel(from.blue, to.blue, place.t)};
}

Rgb ColourOfPosition(const CycleColours& colours, const Colouring& colouring, double p) {
  return ColourAtPlace(colours.data(), kColourCycle, PlaceOfPosition(p, colouring));
}
