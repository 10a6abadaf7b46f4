// The letter-code decoder on any text: any bytes give twelve finite
// coefficients, and a code of the letters A to Y (either case) encodes back
// to itself in capitals, with M (zero) for each letter not given; only F and
// G come back one letter lower (their coefficients times 10 round just below
// the whole number, and the encoding truncates).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/map/letter_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const CoefficientSet set = DecodeLetters(text, size);
  for (double a : set.a)
    if (!std::isfinite(a)) abort();
  const LetterCode code = EncodeLetters(set);
  if (code.text[12] != '.' || code.text[13] != '\0') abort();

  const size_t given = size < 12 ? size : 12;
  bool letters = true;
  for (size_t i = 0; i < given; ++i) {
    const char upper = static_cast<char>(text[i] & ~0x20);
    letters = letters && upper >= 'A' && upper <= 'Y';
  }
  if (letters) {
    for (size_t i = 0; i < 12; ++i) {
      char expected = i < given ? static_cast<char>(text[i] & ~0x20) : 'M';
      if (expected == 'F' || expected == 'G') --expected;
      if (code.text[i] != expected) abort();
    }
  }
  return 0;
}
