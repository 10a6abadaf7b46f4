// Coefficient sets, the quadratic map and the letter codes that name a set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"

/// Coefficients are whole multiples of this double (the one nearest 0.1).
constexpr double kCoefficientUnit = 0.1;

/// The coefficient k x 0.1 as the engine computes it: k converted to double
/// times the double nearest 0.1, so 3 gives 0.30000000000000004.
inline double CoefficientOf(int k) { return static_cast<double>(k) * kCoefficientUnit; }

/// One step of the map from (x, y), in the one evaluation order that every
/// picture, code and search result depends on. Each operation is rounded by
/// itself (the build forbids fused multiply-add). Real is double for the
/// scalar paths; the vector renderer instantiates it with its lane type.
/// Coefficients is anything with twelve entries a[i] that convert to Real: a
/// CoefficientSet, whose doubles broadcast to every lane, or the search's
/// look-ahead sets, which hold one coefficient per lane.
template <typename Real, typename Coefficients>
inline void StepPoint(const Coefficients& set, Real& x, Real& y) {
  const auto& a = set.a;
  Real s = Real(a[3]) * y + Real(a[2]) * x;
  s = s + Real(a[1]);
  s = s * x;
  Real t = Real(a[5]) * y + Real(a[4]);
  t = t * y;
  Real u = Real(a[9]) * y + Real(a[8]) * x;
  u = u + Real(a[7]);
  u = u * x;
  Real v = Real(a[11]) * y + Real(a[10]);
  v = v * y;
  x = (s + t) + Real(a[0]);
  y = (u + v) + Real(a[6]);
}

/// One step of the current set's map on (x, y); adds 1 to count.
inline void StepMap(double& x, double& y, int32_t& count) {
  StepPoint(currentSet, x, y);
  ++count;
}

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

/// The bitmap's (matrix false) or matrix's (true) file name for the set:
/// the output name when one applies, else the letter code and BMP or MAT.
FileName ImageFileName(const CoefficientSet& set, bool matrix);

/// The info file's name: the letter code and TXT.
FileName InfoFileName(const CoefficientSet& set);
