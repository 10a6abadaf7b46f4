#include "engine/map/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CutText, KeepsAtMostTheLimitAndStopsAtAZeroByte) {
  const struct {
    std::string text;
    size_t most;
    const char* kept;
  } cases[] = {
      {"", 12, ""},
      {"ABC", 12, "ABC"},
      {"ABCDEFGHIJKL", 12, "ABCDEFGHIJKL"},   // just fits
      {"ABCDEFGHIJKLM", 12, "ABCDEFGHIJKL"},  // one too many
      {"a b\tc", 4, "a b\t"},                 // white space is text like any other
      {std::string("ab\0cd", 5), 12, "ab"},   // a zero byte ends the text
      {std::string("\0ab", 3), 12, ""},
      {std::string("abcd\0e", 6), 2, "ab"},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutText(c.text, c.most), c.kept) << c.text << " at " << c.most;
}

}  // namespace
