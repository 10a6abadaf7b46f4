/*
 * Formats counts digit by digit, without leading zeros.
 */
#include "engine/files/matrix.h"

size_t FormatMatrixRow(const uint8_t* counts, int32_t width, char* out) {
  char* p = out;
  for (int32_t c = 0; c < width; ++c) {
    const unsigned n = counts[c];
    *p++ = ' ';
    *p++ = ' ';
    if (n >= 100) *p++ = static_cast<char>('0' + n / 100);
    // For 105 this gives 0, still written because n >= 10.
    if (n >= 10) *p++ = static_cast<char>('0' + n / 10 % 10);
    *p++ = static_cast<char>('0' + n % 10);
  }
  *p++ = '\n';
  return static_cast<size_t>(p - out);
}
