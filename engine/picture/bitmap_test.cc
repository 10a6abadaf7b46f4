#include "engine/picture/bitmap.h"
#include "engine/colour/palette.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/colour/colour_test_support.h"
#include "engine/finds/test_support.h"

namespace {

uint32_t Field(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

Rgb EntryOf(const Palette& palette, int entry) {
  const uint8_t* e = &palette[static_cast<size_t>(entry) * 4];
  EXPECT_EQ(e[3], 0) << "entry " << entry;
  return Rgb{e[2], e[1], e[0]};
}

/// The palette of a colormap with the given text; its messages go to front.
Palette PaletteOfText(const std::string& text, FakeFrontEnd& front) {
  FILE* file = tmpfile();
  fwrite(text.data(), 1, text.size(), file);
  rewind(file);
  const Palette palette = ColormapPalette(file, "test.map", front.Messages(EngineSettings{}));
  fclose(file);
  return palette;
}

Palette PaletteOfText(const std::string& text) {
  FakeFrontEnd unheard;
  return PaletteOfText(text, unheard);
}

std::string Lines(int count, const std::function<std::string(int)>& line) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += line(i) + "\n";
  return text;
}

}  // namespace

TEST(BitmapHeaders, HoldTheFieldsForTheDefaultAndAPaddedSize) {
  const struct {
    int32_t width, height;
    uint32_t fileSize, imageSize;
  } cases[] = {{640, 480, 308278, 307200}, {641, 3, 3010, 1932}, {0, 10, 1078, 0}, {5, -4, 1078, 0}};
  for (const auto& c : cases) {
    const auto h = BitmapHeaders(c.width, c.height);
    EXPECT_EQ(std::string(h.begin(), h.begin() + 2), "BM");
    EXPECT_EQ(Field(&h[2], 4), c.fileSize) << c.width << "x" << c.height;
    EXPECT_EQ(Field(&h[6], 4), 0u);
    EXPECT_EQ(Field(&h[10], 4), 1078u);
    EXPECT_EQ(Field(&h[14], 4), 40u);
    EXPECT_EQ(static_cast<int32_t>(Field(&h[18], 4)), c.width);
    EXPECT_EQ(static_cast<int32_t>(Field(&h[22], 4)), c.height);
    EXPECT_EQ(Field(&h[26], 2), 1u);
    EXPECT_EQ(Field(&h[28], 2), 8u);
    EXPECT_EQ(Field(&h[30], 4), 0u);
    EXPECT_EQ(Field(&h[34], 4), c.imageSize);
    EXPECT_EQ(Field(&h[38], 4), 0u);
    EXPECT_EQ(Field(&h[42], 4), 0u);
    EXPECT_EQ(Field(&h[46], 4), 256u);
    EXPECT_EQ(Field(&h[50], 4), 256u);
  }
}

TEST(BitmapSize, RowsPadToFourAndTheFileMustFitThirtyTwoBits) {
  EXPECT_EQ(PaddedRowLength(640), 640);
  EXPECT_EQ(PaddedRowLength(641), 644);
  EXPECT_EQ(PaddedRowLength(0), 0);
  EXPECT_EQ(PaddedRowLength(-3), 0);
  EXPECT_EQ(PaddedRowLength(INT32_MAX), 2147483648LL);
  EXPECT_TRUE(BitmapSizeFits(30000, 30000));
  EXPECT_TRUE(BitmapSizeFits(65536, 65535));   // 1078 + 4294901760
  EXPECT_FALSE(BitmapSizeFits(65536, 65536));  // one row too many
  EXPECT_FALSE(BitmapSizeFits(INT32_MAX, INT32_MAX));
  EXPECT_TRUE(BitmapSizeFits(INT32_MAX, 0));
  EXPECT_TRUE(BitmapSizeFits(-5, INT32_MAX));
}

TEST(BuiltinPalette, RunsAroundTheColourWheelThenBlack) {
  const Palette p = BuiltinPalette();
  const struct {
    int entry;
    Rgb colour;
  } telling[] = {{0, {255, 0, 0}},    {1, {255, 12, 0}},   {5, {255, 64, 0}},    {19, {255, 243, 0}},
                 {20, {255, 255, 0}}, {21, {243, 255, 0}}, {25, {191, 255, 0}},  {40, {0, 255, 0}},
                 {60, {0, 255, 255}}, {80, {0, 0, 255}},   {100, {255, 0, 255}}, {119, {255, 0, 12}}};
  for (const auto& t : telling) EXPECT_EQ(EntryOf(p, t.entry), t.colour) << "entry " << t.entry;
  for (int entry = 120; entry < 256; ++entry) EXPECT_EQ(EntryOf(p, entry), (Rgb{0, 0, 0}));
}

TEST(ColormapPalette, ReversesTheFirst120AndRepeatsThe120thAsFill) {
  const Palette p = PaletteOfText(Lines(130, [](int i) {
    if (i == 1) return std::string("255 0 0");
    if (i == 120) return std::string("0 0 255");
    return std::to_string(i) + " " + std::to_string(i) + " 7";
  }));
  EXPECT_EQ(EntryOf(p, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(EntryOf(p, 119), (Rgb{255, 0, 0}));
  EXPECT_EQ(EntryOf(p, 1), (Rgb{119, 119, 7}));
  for (int entry = 120; entry < 256; ++entry) EXPECT_EQ(EntryOf(p, entry), (Rgb{0, 0, 255}));
}

TEST(ColormapPalette, ShortFileRepeatsItsLastColour) {
  const Palette p = PaletteOfText(Lines(16, [](int i) { return std::to_string(i) + " 0 0"; }));
  for (int entry = 0; entry <= 103; ++entry) EXPECT_EQ(EntryOf(p, entry), (Rgb{16, 0, 0}));
  for (int entry = 104; entry < 120; ++entry) EXPECT_EQ(EntryOf(p, entry), (Rgb{16 - (entry - 104), 0, 0}));
  for (int entry = 120; entry < 256; ++entry) EXPECT_EQ(EntryOf(p, entry), (Rgb{16, 0, 0}));
}

TEST(ColormapPalette, LinesAsRealFilesHaveThem) {
  const struct {
    const char* name;
    std::string text;
    int entry;  // counted from the first line read, which is palette entry 119
    Rgb colour;
  } cases[] = {
      {"low 8 bits, no clamping", "300 -1 256\n", 0, {44, 255, 0}},
      {"a missing number keeps the line before's", "1 2 3\n40 50\n", 1, {40, 50, 3}},
      {"comment after the numbers", "10 20 30 comment here\n", 0, {10, 20, 30}},
      {"tabs and CR LF", "7\t8\t9\r\n", 0, {7, 8, 9}},
      {"first line without numbers starts at zero", "# head\n", 0, {0, 0, 0}},
      {"first line with one number", "99 abc\n", 0, {99, 0, 0}},
      {"numbers of any length wrap like short ones (2^64 + 300, -(2^64 + 1), -(2^70 + 3))",
       "18446744073709551916 -18446744073709551617 -1180591620717411303427\n",
       0,
       {44, 255, 253}},
      {"a sign without digits ends the scan", "1 2 3\n- 5 6\n", 1, {1, 2, 3}},
      {"a long line counts in 255-character pieces",
       "1 1 1" + std::string(300, ' ') + "\n2 2 2\n",
       1,
       {1, 1, 1}},
  };
  for (const auto& c : cases) {
    const Palette p = PaletteOfText(c.text);
    EXPECT_EQ(EntryOf(p, 119 - c.entry), c.colour) << c.name;
  }
}

TEST(ColormapPalette, DataEndingEarlyStillGivesAFullPalette) {
  // A blank line ends the colour data: the last colour stands for the rest.
  Palette p = PaletteOfText("10 0 0\n20 0 0\n\n30 0 0\n");
  EXPECT_EQ(EntryOf(p, 119), (Rgb{10, 0, 0}));
  for (int entry = 0; entry <= 118; ++entry) EXPECT_EQ(EntryOf(p, entry), (Rgb{20, 0, 0}));
  // A last line of five characters without a line break ends it too.
  p = PaletteOfText("10 0 0\n1 2 3");
  EXPECT_EQ(EntryOf(p, 118), (Rgb{10, 0, 0}));
}

TEST(ColormapPalette, NoColourAtAllGivesTheBuiltinPalette) {
  FakeFrontEnd front;
  for (const char* text : {"", "\n", "1 2\n"}) {
    EXPECT_EQ(PaletteOfText(text, front), BuiltinPalette()) << "text: " << text;
  }
  EXPECT_NE(front.screenText.find("Error: no colours in colormap test.map - using default colormap\n"),
            std::string::npos);
}

TEST(PaletteIndices, AreTheCountsModuloTheColourCycle) {
  const uint8_t counts[] = {0, 1, 119, 120, 121, 127, 128};
  uint8_t indices[std::size(counts)];
  PaletteIndices(counts, static_cast<int32_t>(std::size(counts)), indices);
  const uint8_t expected[] = {0, 1, 119, 0, 1, 7, 8};
  for (size_t i = 0; i < std::size(counts); ++i)
    EXPECT_EQ(indices[i], expected[i]) << "count " << int(counts[i]);
}

TEST(PaletteOf, GivesBackTheVeryPaletteItsColoursCameFrom) {
  // The built-in palette ends in black, a colormap's in its 120th colour:
  // both come back whole from their 120 colours.
  const Palette fromFile = PaletteOfText(Lines(130, [](int i) {
    return std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string(i * 7);
  }));
  const Palette shortFile = PaletteOfText("1 2 3\n4 5 6\n");
  for (const Palette& palette : {BuiltinPalette(), fromFile, shortFile}) {
    const CycleColours colours = ColoursOf(palette);
    EXPECT_EQ(PaletteOf(colours), palette);
  }
  EXPECT_EQ(ColoursOf(fromFile)[0], (Rgb{120, 135, 120 * 7 & 0xFF}));
  EXPECT_EQ(ColoursOf(BuiltinPalette())[0], (Rgb{255, 0, 0}));
}
