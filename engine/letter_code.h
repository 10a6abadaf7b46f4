// The letter codes that name a coefficient set: twelve letters, one per
// coefficient.
#pragma once

#include <cstddef>

#include "engine/quadratic_map.h"

/// Twelve letters, one per coefficient, then "." and a terminator.
struct LetterCode {
  char text[14];
};

/// The letter code of a set: "A" + trunc(a x 10 + 12) for each coefficient.
LetterCode EncodeLetters(const CoefficientSet& set);

/// The set that the first min(length, 12) characters of text name; the
/// remaining coefficients are 0. Characters are not validated.
CoefficientSet DecodeLetters(const char* text, size_t length);
