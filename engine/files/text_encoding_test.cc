#include "engine/files/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(TextEncoding, APrintableTextEscapesWhatWouldActAndKeepsTheRest) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"", ""},
      {"plain-0.125 a\\b %% \"q\"", "plain-0.125 a\\b %% \"q\""},  // backslash and quotes kept
      {"cartes/\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x80", "cartes/\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x80"},
      // A text that would forge columns and rows of a tab-separated line.
      {"0.5\t-\tAAAAAAAAAAAA\tforged.png\n100.00\r", "0.5\\t-\\tAAAAAAAAAAAA\\tforged.png\\n100.00\\r"},
      // Escape sequences for a terminal: ESC, BEL, NUL, DEL.
      {"\x1B]0;title\x07\x1B[31mred", "\\x1b]0;title\\x07\\x1b[31mred"},
      {std::string("a\0b\x7F", 4), "a\\x00b\\x7f"},
      {"\x0B\x0C\x1C\x1E", "\\x0b\\x0c\\x1c\\x1e"},  // line ends to some readers
      // C1 controls (CSI, NEL) and the line and paragraph separators in UTF-8.
      {"\xC2\x9B" "31m \xC2\x85 \xE2\x80\xA8\xE2\x80\xA9", "\\u009b31m \\u0085 \\u2028\\u2029"},
      {"\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},  // U+00A0 and U+00A9 show
      // Bytes that are not UTF-8, each on its own: a raw CSI, Latin-1, a cut sequence.
      {"\x9B" "31m \xE9t\xE9 \xC3", "\\x9b31m \\xe9t\\xe9 \\xc3"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
  };
  for (const Case& c : cases) {
    const std::string shown = PrintableText(c.text);
    EXPECT_EQ(shown, c.shown);
    for (const char byte : shown) {
      const auto code = static_cast<unsigned char>(byte);
      EXPECT_FALSE(code < 0x20 || code == 0x7F) << shown;
    }
  }
}

}  // namespace
