// The letter codes that name a coefficient set, and the file names made of
// them.
#pragma once

#include <cstddef>

#include "engine/quadratic_map.h"
#include "engine/settings.h"

/// Twelve letters, one per coefficient, then "." and a terminator.
struct LetterCode {
  char text[14];
};

/// A file name: a code name or an output name of at most 511 characters.
struct FileName {
  char text[kOutputNameSize + 8];
};

/// The letter code of a set: "A" + trunc(a x 10 + 12) for each coefficient.
LetterCode EncodeLetters(const CoefficientSet& set);

/// The set that the first min(length, 12) characters of text name; the
/// remaining coefficients are 0. Characters are not validated.
CoefficientSet DecodeLetters(const char* text, size_t length);

/// The picture's (matrix false) or matrix's (true) file name for the set:
/// the settings' output name when one applies, else the letter code and BMP,
/// PNG (the settings ask for PNG) or MAT.
FileName ImageFileName(const CoefficientSet& set, bool matrix, const EngineSettings& settings);

/// The info file's name: the letter code and TXT.
FileName InfoFileName(const CoefficientSet& set);
