// The letter codes that name a coefficient set: twelve letters, one per
// coefficient.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"

/// Twelve letters, one per coefficient, then "." and a terminator.
struct LetterCode {
  char text[14];
};

/// The letter code of a set: "A" + trunc(a x 10 + 12) for each coefficient.
LetterCode EncodeLetters(const CoefficientSet& set);

/// The set that the first min(length, 12) characters of text name; the
/// remaining coefficients are 0. Characters are not validated.
CoefficientSet DecodeLetters(const char* text, size_t length);

/// The letter values k of A and of Y: a letter names the coefficient
/// CoefficientOf(k), "M" + k.
inline constexpr int32_t kLowestLetterValue = -12;
inline constexpr int32_t kHighestLetterValue = 12;

/// The letter values k of a map's twelve coefficients.
using LetterValues = std::array<int32_t, 12>;

/// The letter values of set, when each coefficient is exactly
/// CoefficientOf(k) for a k from -12 to 12 (as drawn or decoded); none for
/// any other set.
std::optional<LetterValues> LetterValuesOf(const CoefficientSet& set);

/// The map whose coefficients are CoefficientOf(k) for the values given.
CoefficientSet SetOfLetterValues(const LetterValues& values);

/// The one map settings name: their coefficients when given, else the set
/// their letters decode to.
CoefficientSet SpecificSet(const EngineSettings& s);

/// True when settings name one map: a code or coefficients.
inline bool NamesAMap(const EngineSettings& s) { return !s.specificCode.empty() || s.coefficients.has_value(); }
