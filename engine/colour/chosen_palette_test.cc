/*
 * Checks where a run's palette comes from by changing the fixture's settings and looking at what
 * ChosenPalette returns, either as the bytes of a bitmap head or as the colours of the cycle.
 * Sources are tried against each other for precedence: colours given directly, then a colormap or
 * GIMP file, then a named palette, then the built-in one. Text sent to Messages() is read back
 * from screenText, so a test can tell a silent choice from a reported fallback. The last test
 * compares the two readers of an open colour file, which differ when the file gives no colour.
 */
#include "engine/colour/chosen_palette.h"
#include "engine/picture/bitmap.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/colour/colour_test_support.h"
#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "engine/finds/test_support.h"

class BitmapHeadTest : public EngineTest {
 protected:
  /// x.bmp with the head of a bitmap whose palette the settings choose.
  void WriteHead() {
    // Mode "wb" empties x.bmp first, so a test may call WriteHead repeatedly and ReadFile sees
    // just the latest head.
    FILE* file = fopen("x.bmp", "wb");
    // A fatal assertion leaves only this helper, not the test that called it; it also requires the
    // helper to return void.
    ASSERT_NE(file, nullptr);
    WriteBitmapHead(file, settings.width, settings.height, ChosenPalette(settings, Messages()));
    // 14 bytes of file header, 40 of picture header and 256 palette entries of 4 bytes: 54 + 1024
    // = 1078, where the pixel data would start.
    EXPECT_EQ(ftell(file), 1078);
    fclose(file);
  }
};

TEST_F(BitmapHeadTest, WritesHeadersAndPaletteAndStopsAtThePixelData) {
  settings.width = 641;
  settings.height = 3;
  WriteHead();
  const std::string bytes = ReadFile("x.bmp");
  ASSERT_EQ(bytes.size(), 1078u);
  const auto headers = BitmapHeaders(641, 3);
  EXPECT_EQ(bytes.substr(0, 54), std::string(headers.begin(), headers.end()));
  const Palette builtin = BuiltinPalette();
  // The comparison is byte for byte, so a Palette must already hold its entries in the order the
  // file stores them.
  EXPECT_EQ(bytes.substr(54), std::string(builtin.begin(), builtin.end()));
}

TEST_F(BitmapHeadTest, UnusableColormapsAreReportedAndTheBuiltinPaletteUsed) {
  std::filesystem::create_directory("folder.map");
  ASSERT_EQ(mkfifo("pipe.map", 0600), 0);  // nobody writes: opening it must not wait
  WriteFile("empty.map", "");
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"no%such.map", "Error: could not open colormap no%such.map - using default colormap\n"},
      {"folder.map", "Error: could not read colormap folder.map - Is a directory - using default colormap\n"},
      {"pipe.map", "Error: could not read colormap pipe.map - Not a regular file - using default colormap\n"},
      {"empty.map", "Error: no colours in colormap empty.map - using default colormap\n"},
      // A picture's Colormap text can name any path: it is shown escaped.
      {"no\x1B[2J\nsuch.map", "Error: could not open colormap no\\x1b[2J\\nsuch.map - using default colormap\n"},
  };
  const Palette builtin = BuiltinPalette();
  settings.useColormap = true;
  for (const auto& c : cases) {
    // screenText gathers messages across calls; without clearing it, the second case would also
    // see the first one's error.
    screenText.clear();
    settings.colormapPath = c.path;
    WriteHead();
    EXPECT_EQ(screenText, c.message);
    // The head must still be complete after a failure: the fallback replaces the whole palette,
    // not just the entries that could not be read.
    EXPECT_EQ(ReadFile("x.bmp").substr(54), std::string(builtin.begin(), builtin.end())) << c.path;
  }
}

TEST_F(BitmapHeadTest, ColormapIsReadAnewForEveryBitmap) {
  settings.useColormap = true;
  settings.colormapPath = "c.map";
  // The path stays the same while the contents change, so a palette remembered by path would still
  // give 11 in the second round.
  for (int red : {11, 22}) {
    WriteFile("c.map", std::to_string(red) + " 0 0\n");
    WriteHead();
    // A bitmap palette entry is stored as blue, green, red and a spare byte, so the red of entry 0
    // is 2 bytes past the 54 bytes of headers.
    EXPECT_EQ(static_cast<uint8_t>(ReadFile("x.bmp")[54 + 2]), red);
  }
}

TEST_F(BitmapHeadTest, ColoursGivenDirectlyComeBeforeTheColormapFile) {
  // The file is not even opened: one named in a picture may be anywhere.
  settings.useColormap = true;
  // The folder does not exist, so an attempt to open the file would leave an error in screenText;
  // the empty text expected below shows there was none.
  settings.colormapPath = "no such folder/c.map";
  CycleColours colours{};
  for (int i = 0; i < kColourCycle; ++i)
    colours[i] = Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i)};
  settings.palette = colours;
  WriteHead();
  EXPECT_EQ(screenText, "");
  const std::string bytes = ReadFile("x.bmp");
  // Entry 7 starts at byte 54 + 28 = 82, with blue 21 there and red 7 at byte 84. The three
  // channels differ, so a swapped order would show.
  EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 7 * 4 + 0]), 7 * 3) << "blue of entry 7";
  EXPECT_EQ(static_cast<uint8_t>(bytes[54 + 7 * 4 + 2]), 7 * 1) << "red of entry 7";
}

class ChosenPaletteTest : public EngineTest {
 protected:
  // Reduces the palette to the colours of the cycle, leaving out how the entries past it are
  // filled.
  CycleColours Chosen() { return ColoursOf(ChosenPalette(settings, Messages())); }
};

TEST_F(ChosenPaletteTest, ColormapOptionReadsGimpPalettesSpreadRoundTheCycle) {
  // Three colours: each key colour every 40 entries, halfway mixes between.
  WriteFile("three.gpl",
            "GIMP Palette\nName: three\nColumns: 3\n# a comment\n255 0 0 red\n0 255 0\n  0 0 255 blue\n");
  settings.useColormap = true;
  settings.colormapPath = "three.gpl";
  CycleColours colours = Chosen();
  EXPECT_EQ(screenText, "");
  EXPECT_EQ(colours[0], (Rgb{255, 0, 0}));
  EXPECT_EQ(colours[40], (Rgb{0, 255, 0}));
  EXPECT_EQ(colours[80], (Rgb{0, 0, 255}));
  EXPECT_EQ(colours[20], (Rgb{128, 128, 0})) << "halfway: floor(127.5 + 0.5) each";
  EXPECT_EQ(colours[100], (Rgb{128, 0, 128})) << "the last mixes back into the first";
  // 256 colours: entry e lies at 256 e / 120, a key colour when e is a
  // multiple of 15.
  std::string lines = "GIMP Palette\r\n";
  // The lines end in a carriage return and a newline, the header included, so this also checks
  // that such endings neither hide the GIMP header nor spoil a colour.
  for (int i = 0; i < 256; ++i)
    lines += std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string(i / 2) + "\r\n";
  WriteFile("many.gpl", lines);
  settings.colormapPath = "many.gpl";
  colours = Chosen();
  EXPECT_EQ(screenText, "");
  for (int e = 0; e < kColourCycle; e += 15) {
    // The division is exact at these entries: 15 * 256 / 120 = 32 and 105 * 256 / 120 = 224, so no
    // mixing or rounding enters the expected colour.
    const int i = e * 256 / 120;
    EXPECT_EQ(colours[e],
              (Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)}))
        << "entry " << e;
  }
  // Entry 1 lies at 2.133...: red floor(2.133 + 0.5) = 2, green 253, blue 1.
  EXPECT_EQ(colours[1], (Rgb{2, 253, 1}));
  // Its palette repeats entry 0 past the cycle, as a picture's own colours do.
  EXPECT_EQ(ChosenPalette(settings, Messages()), PaletteOf(colours));
}

TEST_F(ChosenPaletteTest, ABadGimpPaletteIsReportedWithItsLine) {
  WriteFile("bad.gpl", "GIMP Palette\n1 2 3\n1 2 300\n");
  settings.useColormap = true;
  settings.colormapPath = "bad.gpl";
  EXPECT_EQ(Chosen(), ColoursOf(BuiltinPalette()));
  EXPECT_NE(screenText.find("Error: could not read colormap bad.gpl - "), std::string::npos) << screenText;
  EXPECT_NE(screenText.find("line 3"), std::string::npos) << screenText;
}

TEST_F(ChosenPaletteTest, NamedPalettesGiveWayToColormapsAndGivenColours) {
  settings.paletteName = "rainbow";
  // "rainbow" is the built-in palette's own name, so choosing it gives the same bytes as choosing
  // nothing.
  EXPECT_EQ(ChosenPalette(settings, Messages()), BuiltinPalette());
  settings.paletteName = "ember";
  const CycleColours ember = Chosen();
  EXPECT_EQ(ember, ColoursOf(PaletteOf(*GradientOfName("ember"))));
  // Guards the steps below: were "ember" to fall back to the built-in colours, they would prove
  // nothing about a named palette giving way.
  EXPECT_NE(ember, ColoursOf(BuiltinPalette()));
  WriteFile("c.map", "1 2 3\n");
  // The name stays "ember" here, and the colormap stays on when colours are given directly below.
  // Each step adds a stronger source without removing the weaker ones, so the results show
  // precedence.
  settings.useColormap = true;
  settings.colormapPath = "c.map";
  EXPECT_EQ(Chosen()[0], (Rgb{1, 2, 3}));
  settings.palette = ember;
  EXPECT_EQ(Chosen(), ember);
}

TEST_F(ChosenPaletteTest, AColourFileWithoutAColourGivesNoPaletteToAWindowAndBlackToARun) {
  const struct {
    const char* name;
    const char* text;
    const char* problem;  // empty: colours
  } cases[] = {
      {"words.map", "hello world\n", "holds no colours"},
      {"lines.map", "red green blue\nno numbers here\n", "holds no colours"},
      {"empty.map", "", "holds no colours"},
      {"none.gpl", "GIMP Palette\nName: none\n", "does not read as a GIMP palette ("},
      {"late.map", "hello world\n0 0 255\n", ""},  // the second line is a colour
      {"short.map", "0 0 255 blue\n", ""},
      {"one.gpl", "GIMP Palette\n0 0 255\n", ""},
  };
  for (const auto& c : cases) {
    WriteFile(c.name, c.text);
    FILE* file = fopen(c.name, "r");
    ASSERT_NE(file, nullptr);
    std::string problem;
    const std::optional<Palette> palette = ColoursOfColourFile(file, problem);
    // Both functions expect the file at its start, and the first has already read from it; without
    // this the run's palette would be read from wherever that left off.
    rewind(file);
    const Palette run = PaletteOfColourFile(file, c.name, Messages());
    fclose(file);
    if (c.problem[0] == '\0') {
      ASSERT_TRUE(palette.has_value()) << c.name << ": " << problem;
      EXPECT_EQ(*palette, run) << c.name << ": the palette a run takes";
      EXPECT_EQ(ColoursOf(*palette)[0], (Rgb{0, 0, 255})) << c.name;
    } else {
      EXPECT_FALSE(palette.has_value()) << c.name;
      // rfind from position 0 matches only at the start, so this is a prefix test: the GIMP case
      // leaves open the reason that follows the bracket.
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.name << ": " << problem;
    }
  }
  // A run keeps the colormap's rule: a line without a number keeps the
  // colour before it, black at the start.
  WriteFile("words.map", "hello world\n");
  settings.useColormap = true;
  settings.colormapPath = "words.map";
  // The same text gives a window no palette at all, as the first case above shows, while a run
  // goes on with black.
  EXPECT_EQ(Chosen()[0], (Rgb{0, 0, 0}));
}
