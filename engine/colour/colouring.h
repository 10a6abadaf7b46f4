// How escape counts become colours: a position p for each pixel (by its count,
// and for smooth colouring by how far past the escape limit its orbit went),
// then a colour between two of the 120 colours in use. With the defaults
// (cycle, speed 1, offset 0) the colour is the palette entry count mod 120,
// as in every picture before colouring modes existed.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/colour/colour_modes.h"
#include "engine/map/escape_rules.h"
#include "engine/map/palette_entries.h"

/// A picture's Colouring text: "histogram 1.5 30", the mode's name, the
/// speed and the offset, each number in the fewest digits that read back as
/// the same double.
std::string ColouringText(const Colouring& colouring);

/// The colouring of a Colouring text: a mode's name, a finite
/// speed above 0 and a finite offset, separated by single spaces; nothing
/// for any other text.
std::optional<Colouring> ParseColouringText(const std::string& text);

/// True when every pixel's colour is one of the cycle colours, so a picture
/// can stay 8-bit: the mode does not blend (its positions are whole numbers),
/// and whole (finite) speed and offset keep q whole.
bool ColoursArePaletteEntries(const Colouring& colouring);

/// A position for each escape count 0 to kStepCap, for the modes whose
/// position depends on the count alone.
using CountPositions = std::array<double, kStepCap + 1>;

/// Cycle positions: p = n.
CountPositions CyclePositions();

/// Where a position lands on the cycle: between entry and entry + 1 (mod
/// 120), the fraction t of the way.
struct CyclePlace {
  int entry = 0;   ///< i mod 120, 0 to 119
  double t = 0.0;  ///< q - i, 0 <= t <= 1 (1 only when q - i rounds up to it)
};

/// The place of q on a cycle of length colours: i = floor(q), t = q - i,
/// entry = i mod length taken non-negative. A q that is not finite takes
/// entry 0 with t = 0. length is at least 1.
inline CyclePlace PlaceOnCycle(double q, int length);

/// The place of position p under a colouring: q = p x speed + offset, each
/// operation rounded by itself.
inline CyclePlace PlaceOfPosition(double p, const Colouring& colouring);

/// One channel between two 8-bit values: floor((1 - t) x a + t x b + 0.5),
/// for 0 <= t <= 1.
inline uint8_t MixChannel(uint8_t a, uint8_t b, double t);

/// The colour at place on a cycle of colours (length entries, at least 1):
/// each channel mixed between colours[entry] and colours[(entry + 1) mod
/// length].
inline Rgb ColourAtPlace(const Rgb* colours, int length, const CyclePlace& place);

/// The colour of position p: the cycle colours at PlaceOfPosition.
inline Rgb ColourOfPosition(const CycleColours& colours, const Colouring& colouring, double p);

// Defined here so that the per-pixel loops of smooth colouring inline them.

inline CyclePlace PlaceOnCycle(double q, int length) {
  if (!std::isfinite(q)) return CyclePlace{};
  const double i = std::floor(q);
  // Below 2^31, i / length is within far less than 1 / length of its
  // true value, so its floor is the true quotient and the remainder is
  // exact: the same number as fmod's, several times quicker. Beyond, fmod
  // of a whole double is exact, and |result| < length, so the entry
  // converts to int however large q is.
  constexpr double kQuotientRange = 0x1p31;
  if (i > -kQuotientRange && i < kQuotientRange) {
    const double cycles = std::floor(i / length);
    return CyclePlace{static_cast<int>(i - cycles * length), q - i};
  }
  double entry = std::fmod(i, static_cast<double>(length));
  if (entry < 0) entry += length;
  return CyclePlace{static_cast<int>(entry), q - i};
}

inline CyclePlace PlaceOfPosition(double p, const Colouring& colouring) {
  const double scaled = p * colouring.speed;
  return PlaceOnCycle(scaled + colouring.offset, kColourCycle);
}

inline uint8_t MixChannel(uint8_t a, uint8_t b, double t) {
  // 0 <= t <= 1 keeps the sum within [0, 255.5], so mixed + 0.5 is
  // positive and truncation is its floor, 0 to 255.
  const double mixed = (1.0 - t) * a + t * b;
  return static_cast<uint8_t>(static_cast<int>(mixed + 0.5));
}

inline Rgb ColourAtPlace(const Rgb* colours, int length, const CyclePlace& place) {
  const Rgb& from = colours[place.entry];
  const Rgb& to = colours[(place.entry + 1) % length];
  return Rgb{MixChannel(from.red, to.red, place.t), MixChannel(from.green, to.green, place.t),
             MixChannel(from.blue, to.blue, place.t)};
}

inline Rgb ColourOfPosition(const CycleColours& colours, const Colouring& colouring, double p) {
  return ColourAtPlace(colours.data(), kColourCycle, PlaceOfPosition(p, colouring));
}
