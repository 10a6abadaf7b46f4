/*
 * Feeds palette text to the reader through temporary files and checks the colours it returns or
 * the exact message it refuses with. Limits are tried on both sides: the longest line, most
 * colours and most lines pass in one table, and one more of each fails in the next. The last test
 * follows a file through to the 120 cycle colours and compares them with a direct calculation and
 * with values worked out by hand.
 */
#include "engine/colour/gimp_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/colour/colour_test_support.h"

namespace {

/// Reads text as a palette file; error gets the reader's message.
std::optional<std::vector<Rgb>> ColoursOfText(const std::string& text, std::string& error) {
  FILE* file = tmpfile();
  // The length comes from the string, so a zero byte inside the text still reaches the reader.
  fwrite(text.data(), 1, text.size(), file);
  // The reader starts at the current position, and C stdio needs a repositioning between writing a
  // stream and reading it.
  rewind(file);
  auto colours = ReadGimpColours(file, error);
  // Closing also removes the temporary file.
  fclose(file);
  return colours;
}

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

TEST(GimpPalette, ReadsColoursInFileOrderPastNamesColumnsAndComments) {
  // The boundary texts are counted exactly. The mark, 65534 comments and one colour make 65536
  // lines; "1 2 3 " is 6 characters, so 1018 more fill a line of 1024. The length 24 keeps the
  // zero byte, at which a plain C string would end.
  const struct {
    const char* what;
    std::string text;
    std::vector<Rgb> colours;
  } cases[] = {
      {"full",
       "GIMP Palette\nName: Sea\nColumns: 4\n#\n# a comment\n\n  0  10 200\tDeep\n255 255 255 White\n",
       {{0, 10, 200}, {255, 255, 255}}},
      {"crlf, no last break", "GIMP Palette\r\n1 2 3\r\n4 5 6", {{1, 2, 3}, {4, 5, 6}}},
      {"blank after the mark", "GIMP Palette  \n7 8 9\n", {{7, 8, 9}}},
      {"name with odd bytes", std::string("GIMP Palette\n1 2 3 a\0b\xff\n", 24), {{1, 2, 3}}},
      {"indented comment", "GIMP Palette\n   # 1 2 3\n9 9 9\n", {{9, 9, 9}}},
      {"most colours", "GIMP Palette\n" + Repeated("1 1 1\n", kMostGimpColours),
       std::vector<Rgb>(kMostGimpColours, Rgb{1, 1, 1})},
      {"most lines", "GIMP Palette\n" + Repeated("#\n", kMostGimpLines - 2) + "1 2 3\n", {{1, 2, 3}}},
      {"longest line", "GIMP Palette\n1 2 3 " + std::string(kGimpLineChars - 6, 'x') + "\n", {{1, 2, 3}}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto colours = ColoursOfText(c.text, error);
    ASSERT_TRUE(colours) << c.what << ": " << error;
    EXPECT_EQ(*colours, c.colours) << c.what;
  }
}

TEST(GimpPalette, RefusesWhatIsNotAGoodPaletteWithTheReason) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "not a GIMP palette: its first line is not \"GIMP Palette\""},
      {"GIMP Palettes\n1 2 3\n", "not a GIMP palette: its first line is not \"GIMP Palette\""},
      {"255 0 0\n", "not a GIMP palette: its first line is not \"GIMP Palette\""},
      {"GIMP Palette\n", "no colours in the palette"},
      {"GIMP Palette\nName: x\n# only a comment\n", "no colours in the palette"},
      {"GIMP Palette\n1 2\n", "line 2: not a colour (three numbers 0 to 255, then a name)"},
      {"GIMP Palette\n1 2 3\n256 0 0\n", "line 3: not a colour (three numbers 0 to 255, then a name)"},
      {"GIMP Palette\n-1 2 3\n", "line 2: not a colour (three numbers 0 to 255, then a name)"},
      {"GIMP Palette\n1 2 3x\n", "line 2: not a colour (three numbers 0 to 255, then a name)"},
      {"GIMP Palette\n0001 2 3\n", "line 2: not a colour (three numbers 0 to 255, then a name)"},
      {"GIMP Palette\n99999999999999999999 0 0\n",
       "line 2: not a colour (three numbers 0 to 255, then a name)"},
      {"GIMP Palette\nRed 255 0 0\n", "line 2: not a colour (three numbers 0 to 255, then a name)"},
      {"GIMP Palette\n\n1 2 3 " + std::string(kGimpLineChars - 5, 'x') + "\n",
       "line 3: longer than 1024 characters"},
      {std::string(100000, 'G'), "line 1: longer than 1024 characters"},
      {"GIMP Palette\n" + Repeated("1 1 1\n", kMostGimpColours + 1), "line 4098: more than 4096 colours"},
      {"GIMP Palette\n" + Repeated("#\n", kMostGimpLines), "more than 65536 lines"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ColoursOfText(c.text, error)) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
  }
}

TEST(GimpPalette, AFolderIsRefusedAsUnreadable) {
  // Linux lets a folder be opened for reading and fails at the first read, so this reaches the
  // read error branch. The message ends in the system's text for EISDIR.
  FILE* folder = fopen("/", "r");
  ASSERT_NE(folder, nullptr);
  std::string error;
  EXPECT_FALSE(ReadGimpColours(folder, error));
  EXPECT_EQ(error, "could not read the palette - Is a directory");
  fclose(folder);
}

/// Entry e of n colours spread over the cycle, by the definition: the colour
/// at q = e x n / 120 between colours floor(q) and floor(q) + 1 (mod n).
Rgb SpreadByDefinition(const std::vector<Rgb>& colours, int e) {
  const int n = static_cast<int>(colours.size());
  // e * n is a whole number, so q is rounded only once, by the division.
  const double q = e * n / 120.0;
  const double i = std::floor(q), t = q - i;
  const Rgb& a = colours[static_cast<int>(i) % n];
  // The wrap matters after the last colour: with three colours, e = 100 gives q = 2.5, which mixes
  // colour 2 with colour 0.
  const Rgb& b = colours[(static_cast<int>(i) + 1) % n];
  auto mix = [t](int x, int y) { return static_cast<uint8_t>(std::floor((1 - t) * x + t * y + 0.5)); };
  return Rgb{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

TEST(GimpPalette, ColoursAreSpreadAroundTheCycleAsAGradient) {
  // Three colours have to be stretched over the 120 entries, while 256 are more than the cycle can
  // hold, so neighbouring entries lie about two colours apart.
  for (int n : {3, 256}) {
    std::string text = "GIMP Palette\nName: test\n";
    std::vector<Rgb> file;
    for (int j = 0; j < n; ++j) {
      // The channels follow different patterns, so swapped ones would not match.
      const Rgb c{static_cast<uint8_t>(j * 255 / (n - 1)), static_cast<uint8_t>(255 - j % 256),
                  static_cast<uint8_t>(j * 37 % 256)};
      file.push_back(c);
      text += std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + "\tc\n";
    }
    FILE* gpl = tmpfile();
    fwrite(text.data(), 1, text.size(), gpl);
    rewind(gpl);
    std::string error;
    const auto colours = ReadGimpPalette(gpl, error);
    fclose(gpl);
    ASSERT_TRUE(colours) << error;
    for (int e = 0; e < kColourCycle; ++e)
      EXPECT_EQ((*colours)[e], SpreadByDefinition(file, e)) << n << " " << e;
  }
  // Three colours by hand: red, green, blue at entries 0, 40, 80, half-way
  // between at 20, 60 and 100 (blue back to red).
  std::string error;
  FILE* gpl = tmpfile();
  fputs("GIMP Palette\n255 0 0\n0 255 0\n0 0 255\n", gpl);
  rewind(gpl);
  const auto rgb = ReadGimpPalette(gpl, error);
  fclose(gpl);
  ASSERT_TRUE(rgb) << error;
  EXPECT_EQ((*rgb)[0], (Rgb{255, 0, 0}));
  EXPECT_EQ((*rgb)[40], (Rgb{0, 255, 0}));
  EXPECT_EQ((*rgb)[80], (Rgb{0, 0, 255}));
  // Entry 20 is at q = 20 x 3 / 120 = 0.5, so red and green are each 127.5 and round up to 128.
  EXPECT_EQ((*rgb)[20], (Rgb{128, 128, 0}));
  EXPECT_EQ((*rgb)[60], (Rgb{0, 128, 128}));
  EXPECT_EQ((*rgb)[100], (Rgb{128, 0, 128}));
}

}  // namespace
