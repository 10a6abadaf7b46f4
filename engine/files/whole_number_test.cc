/*
 * Runs ParseWholeNumber over a table of texts and ranges, then over a text with a zero byte
 * inside.
 */
#include "engine/files/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ParseWholeNumber, TakesPlainDigitsWithinTheRangeOnly) {
  const struct {
    const char* text;
    uint64_t least, most;
    bool taken;
    uint64_t value;  // when taken
  } cases[] = {
      {"0", 0, 10, true, 0},
      {"7", 1, 8, true, 7},
      {"1", 1, 8, true, 1},  // both ends belong to the range
      {"8", 1, 8, true, 8},
      {"0", 1, 8, false, 0},
      {"9", 1, 8, false, 0},
      {"007", 1, 8, true, 7},  // leading zeros are digits too
      {"4294967295", 0, UINT32_MAX, true, UINT32_MAX},
      {"4294967296", 0, UINT32_MAX, false, 0},
      {"99999999999999999999999", 0, UINT32_MAX, false, 0},  // never wraps round
      {"2147483647", 1, INT32_MAX, true, INT32_MAX},
      {"2147483648", 1, INT32_MAX, false, 0},
      {"", 0, 10, false, 0},
      {"+5", 0, 10, false, 0},
      {"-1", 0, 10, false, 0},
      {" 5", 0, 10, false, 0},
      {"5 ", 0, 10, false, 0},
      {"5x", 0, 10, false, 0},
      {"1e3", 0, 5000, false, 0},
      {"3.0", 0, 10, false, 0},
  };
  for (const auto& c : cases) {
    // No accepted case expects 12345, so a parser that returned true without storing its result
    // would fail here.
    uint64_t value = 12345;
    EXPECT_EQ(ParseWholeNumber(c.text, c.least, c.most, value), c.taken)
        << "\"" << c.text << "\" in " << c.least << ".." << c.most;
    // A refused text promises nothing about value: "9" in 1..8 has already stored 9 when it is
    // turned down.
    if (c.taken) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The length 4 keeps the zero byte and the 3 in the string. The literal is split because "\03"
// would read as one octal escape.
TEST(ParseWholeNumber, StopsAtAZeroByteLikeAnyOtherNonDigit) {
  uint64_t value = 0;
  EXPECT_FALSE(ParseWholeNumber(std::string("12\0"
                                            "3",
                                            4),
                                0, 1000, value));
}

}  // namespace
