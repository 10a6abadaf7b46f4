/*
 * Turns coefficient sets into letters and back through the letter value k, where A is -12, M is 0
 * and Y is 12. Encoding truncates, while LetterValuesOf rounds and then demands the exact double,
 * so it tells apart letters that EncodeLetters writes alike.
 */
#include "engine/map/letter_code.h"

#include <cmath>

LetterCode EncodeLetters(const CoefficientSet& set) {
  LetterCode code{};
  for (int i = 0; i < 12; ++i) {
    const double u = set.a[i] * 10.0;
    const double v = u + 12.0;
    // For k = -7 the sum is just under 5, so n is 4 and the letter is E, not F.
    const int n = static_cast<int>(v);  // toward zero: -1.8e-15 gives 0
    code.text[i] = static_cast<char>(static_cast<unsigned char>(65 + n));
  }
  code.text[12] = '.';
  code.text[13] = '\0';
  return code;
}

CoefficientSet DecodeLetters(const char* text, size_t length) {
  CoefficientSet set;
  for (size_t i = 0; i < length && i < 12; ++i) {
    // Signed on every platform: byte 0xC8 is -56, giving k = -133.
    int c = static_cast<signed char>(text[i]);
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    set.a[i] = CoefficientOf(c - 77);
  }
  return set;
}

std::optional<LetterValues> LetterValuesOf(const CoefficientSet& set) {
  LetterValues values;
  for (int i = 0; i < 12; ++i) {
    const double tenths = std::nearbyint(set.a[i] * 10.0);
    // Written negated so that NaN fails too, before the cast to an integer.
    if (!(tenths >= kLowestLetterValue && tenths <= kHighestLetterValue)) return std::nullopt;
    const int32_t k = static_cast<int32_t>(tenths);
    // The very double a letter gives: -0.0 equals 0.0 but is not it, and
    // a map written as letters must read back bit for bit.
    if (CoefficientOf(k) != set.a[i] || std::signbit(CoefficientOf(k)) != std::signbit(set.a[i])) return std::nullopt;
    values[i] = k;
  }
  return values;
}

CoefficientSet SetOfLetterValues(const LetterValues& values) {
  CoefficientSet set;
  for (int i = 0; i < 12; ++i) set.a[i] = CoefficientOf(values[i]);
  return set;
}

CoefficientSet SpecificSet(const EngineSettings& s) {
  return s.coefficients ? *s.coefficients : DecodeLetters(s.specificCode.c_str(), s.specificCode.size());
}
