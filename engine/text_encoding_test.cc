#include "engine/text_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncoding, TellsAsciiUtf8AndOtherBytesApart) {
  struct Case {
    const char* text;
    bool ascii, utf8;
  };
  const Case cases[] = {
      {"", true, true},
      {"maps/c0.map", true, true},
      {"cartes/\xC3\xA9t\xC3\xA9.map", false, true},   // été
      {"\xE2\x82\xAC \xF0\x9F\x8C\x80", false, true},  // euro sign, U+1F300
      {"\xF4\x8F\xBF\xBF", false, true},               // U+10FFFF
      {"cartes/\xE9t\xE9.map", false, false},          // été in Latin-1
      {"\xC3", false, false},                          // cut short
      {"\x80", false, false},                          // a stray continuation
      {"\xC0\xAF", false, false},                      // overlong "/"
      {"\xE0\x80\xAF", false, false},                  // overlong "/"
      {"\xED\xA0\x80", false, false},                  // a surrogate
      {"\xF4\x90\x80\x80", false, false},              // past U+10FFFF
      {"\xC3\xA9\xC3", false, false},                  // good, then cut
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAscii(c.text), c.ascii) << c.text;
    EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
  }
}

TEST(TextEncoding, ATextChunkIsUtf8WhenItReadsAsSuchElseLatin1) {
  EXPECT_EQ(Latin1ToUtf8("\xE9t\xE9 \xFF\x80 ok"), "\xC3\xA9t\xC3\xA9 \xC3\xBF\xC2\x80 ok");
  EXPECT_EQ(Utf8OfLatin1Chunk("cartes/\xE9t\xE9.map"), "cartes/\xC3\xA9t\xC3\xA9.map");
  EXPECT_EQ(Utf8OfLatin1Chunk("cartes/\xC3\xA9t\xC3\xA9.map"), "cartes/\xC3\xA9t\xC3\xA9.map");
  EXPECT_EQ(Utf8OfLatin1Chunk("plain"), "plain");
}

}  // namespace
