/*
 * Checks rendering from single functions up to whole pictures: escape counts, the view's
 * pixel-to-plane mapping, progress dots and matrix rows first, then files and messages. The render
 * tests share a fixture that fixes one coefficient set; each test changes the settings, calls
 * Render and looks at three things the render leaves: files in the working folder, the text
 * gathered in screenText, and the counts in state. Since screenText and state carry over from one
 * render to the next within a test, a test that judges a later render alone has to clear or reset
 * them first. The last part sets each vector kernel, at several thread counts, against the scalar
 * kernel on random sets and views.
 */
#include "engine/finds/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <sys/stat.h>

#include "engine/files/matrix.h"
#include "engine/finds/test_support.h"
#include "engine/map/escape.h"
#include "engine/map/escape_dispatch.h"
#include "engine/map/letter_code.h"
#include "engine/picture/png_reader.h"

namespace {

int Count(const char* code, double x, double y) {
  return EscapeCount(DecodeLetters(code, strlen(code)), x, y);
}

// Counts the characters between the first "Complete:" and the end of that line, so screenText must
// be cleared before the dots of a later render can be counted. With no header at all both searches
// give npos and the result is -9, which cannot pass for a picture without dots.
int CountDots(const std::string& text) {
  const size_t start = text.find("Complete:");
  const size_t end = text.find('\n', start);
  return static_cast<int>(end - start - strlen("Complete:"));
}

}  // namespace

// The limit is on the squared distance, and reaching it is enough: a start at x = 1000 stops with
// count 0. A NaN distance compares false with the limit, so such an orbit runs to the cap of 128
// as a bounded one does. In the last case x goes 0, 1.2, 2.928, 11.5, 160, 30555; the square of
// 160 is still below 1000 * 1000, so only the fifth step escapes.
TEST(EscapeCount, CountsStepsUntilTheSquaredDistanceReachesTheLimit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    const char* code;
    double x, y;
    int expected;
  } cases[] = {
      {"already outside", "YYYYYYYYYYYY", 2000, 0, 0},
      {"exactly on the limit stops", "YYYYYYYYYYYY", 1000, 0, 0},
      {"never escapes", "MMMMMMMMMMMM", 0.5, 0.5, 128},
      {"NaN never stops", "YYYYYYYYYYYY", nan, 0, 128},
      {"x' = 1.2 + 1.2 x*x leaves after five steps", "YMYMMMMMMMMM", 0, 0, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(Count(c.code, c.x, c.y), c.expected) << c.name;
}

// The scales are pixels per unit: at 64 per unit column 320 lies 320 / 64 = 5 units right of the
// left edge -5, which is 0. Rows count downwards from the top, so Y falls as the row grows.
TEST(View, DefaultViewIsSixtyFourByFortyEightPixelsPerUnit) {
  const View view = View::Of(EngineSettings{});
  EXPECT_EQ(view.xscale, 64.0);
  EXPECT_EQ(view.yscale, 48.0);
  EXPECT_EQ(view.X(0), -5.0);
  EXPECT_EQ(view.X(320), 0.0);
  EXPECT_EQ(view.Y(0), 5.0);
  EXPECT_EQ(view.Y(7), 5 - 7 / 48.0);
}

// The spacing is the height divided by ten in whole numbers. Height 480 gives 48 and dots at 0,
// 48, ..., 432, ten in all; 485 also gives 48, but row 480 now exists and adds an eleventh. Height
// 19 gives a spacing of 1, hence a dot for each of its 19 rows.
TEST(ProgressDotAt, GivesTenDotsOrOneMoreAndEveryRowWhenShort) {
  const struct {
    int32_t height, dots;
  } cases[] = {{480, 10}, {485, 11}, {10, 10}, {19, 19}, {9, 9}, {1, 1}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) {
    int dots = 0;
    // Heights of zero and below never enter the loop, so they expect no dots without ProgressDotAt
    // being asked.
    for (int32_t r = c.height - 1; r >= 0; --r) dots += ProgressDotAt(r, c.height);
    EXPECT_EQ(dots, c.dots) << "height " << c.height;
  }
}

TEST(FormatMatrixRow, WritesTwoSpacesBeforeEachCountAndALineFeed) {
  const uint8_t counts[] = {0, 5, 128, 10, 99, 100};
  // An entry takes at most five bytes, two spaces and three digits, and the row ends with one line
  // feed. The result is read by its returned length, so no room is kept for a terminating zero.
  char out[6 * 5 + 1];
  const size_t n = FormatMatrixRow(counts, 6, out);
  EXPECT_EQ(std::string(out, n), "  0  5  128  10  99  100\n");
  EXPECT_EQ(FormatMatrixRow(counts, 0, out), 1u);
}

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The picture and info files take their names from these twelve letters when no output name is
    // set, which is why the tests look for KJNXBNCBWHEQ files.
    state.currentSet = DecodeLetters("KJNXBNCBWHEQ", 12);
  }
  /// Renders the current set as the run entries do.
  void Render() { RenderFractal(settings, Messages(), state); }
};

TEST_F(RenderTest, BitmapRowsArePaddedAndMatchTheMatrixCounts) {
  settings.width = 5;
  settings.height = 7;
  settings.left = -2, settings.right = 2, settings.top = 2, settings.bottom = -2;
  Render();
  settings.output = OutputKind::kMatrix;
  Render();
  EXPECT_EQ(state.fractalCount, 2);
  const std::string bitmap = ReadFile("KJNXBNCBWHEQ.BMP");
  const std::string matrix = ReadFile("KJNXBNCBWHEQ.MAT");
  // The pixel rows start after 1078 bytes. A bitmap row is padded to a multiple of four bytes, so
  // five pixels take eight bytes, and seven rows add 8 * 7.
  ASSERT_EQ(bitmap.size(), 1078u + 8 * 7);
  std::istringstream lines(matrix);
  const View view = View::Of(settings);
  for (int fileRow = 0; fileRow < 7; ++fileRow) {
    // Both files store the bottom row first, so file row 0 is picture row 6 and file row 6 is
    // picture row 0. One loop can therefore read the two side by side.
    const int r = 6 - fileRow;  // bottom row first
    std::string line;
    std::getline(lines, line);
    std::istringstream entries(line);
    for (int c = 0; c < 8; ++c) {
      const uint8_t pixel = static_cast<uint8_t>(bitmap[1078 + fileRow * 8 + c]);
      if (c >= 5) {
        EXPECT_EQ(pixel, 0) << "padding";
        continue;
      }
      // Stays -1 when the matrix line runs out of entries, a value no escape count has, so a short
      // row fails the comparison below.
      int count = -1;
      entries >> count;
      EXPECT_EQ(count, EscapeCount(state.currentSet, view.X(c), view.Y(r)));
      // The bitmap holds the count modulo 120 while the matrix holds the count itself: an orbit
      // that never escapes is 128 in the matrix and 8 in the bitmap.
      EXPECT_EQ(pixel, count % 120);
    }
  }
  // Rows are computed from the bottom up, so the last pixel is the rightmost column of the top
  // row.
  EXPECT_EQ(state.iterationCount, EscapeCount(state.currentSet, view.X(4), view.Y(0)));
}

TEST_F(RenderTest, MessagesFollowThePictureFromStartToEnd) {
  settings.width = 4;
  settings.height = 3;
  settings.writeInfo = true;
  Render();
  // The whole text has to match, so an extra, missing or reordered message fails. Three rows give
  // three dots, and only the elapsed seconds may vary.
  EXPECT_TRUE(std::regex_match(screenText, std::regex("Writing Info File\\.\\.\\.KJNXBNCBWHEQ\\.TXT\n"
                                                      "Writing\\.\\.\\.KJNXBNCBWHEQ\\.BMP\n"
                                                      "Each '\\.' is 10% Complete:\\.\\.\\.\n"
                                                      "Done writing\\.\\.\\.KJNXBNCBWHEQ\\.BMP\n"
                                                      "Elapsed Time \\(seconds\\): [0-9]+\n")))
      << screenText;
}

TEST_F(RenderTest, InfoFileGetsOneBlockPerRender) {
  settings.width = 2;
  settings.height = 2;
  settings.writeInfo = true;
  Render();
  Render();
  const std::string block =
      "Ombrith Info File Created [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9:]{8} [0-9]{4}\n"
      "Fractal Parameters: KJNXBNCBWHEQ\\.\nLeft = -5\nRight = 5\nTop = 5\nBottom = -5\n"
      "Width = 2\nHeight = 2\n";
  // The second render must append its block rather than replace the first, with the creation time
  // as the only part free to differ.
  EXPECT_TRUE(std::regex_match(ReadFile("KJNXBNCBWHEQ.TXT"), std::regex(block + block)));
}

TEST_F(RenderTest, NoRowsForHeightsBelowOne) {
  for (int32_t height : {0, -3}) {
    settings.height = height;
    Render();
    EXPECT_EQ(ReadFile("KJNXBNCBWHEQ.BMP").size(), 1078u);
    settings.output = OutputKind::kMatrix;
    Render();
    EXPECT_EQ(ReadFile("KJNXBNCBWHEQ.MAT"), "");
    settings.output = OutputKind::kBitmap;
  }
  EXPECT_EQ(CountDots(screenText), 0);
}

TEST_F(RenderTest, ShortPicturesGetADotForEveryRow) {
  settings.width = 3;
  settings.height = 4;
  Render();
  EXPECT_EQ(CountDots(screenText), 4);
}

TEST_F(RenderTest, UnwritableOutputIsReportedRemovedAndNotCounted) {
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing/pic", "No such file or directory"},
      {".", "Is a directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const auto& c : cases) {
    for (OutputKind kind : {OutputKind::kBitmap, OutputKind::kPng}) {
      settings.output = kind;
      screenText.clear();
      settings.outputName = c.name;
      Render();
      EXPECT_EQ(state.fractalCount, 0) << c.name;
      EXPECT_NE(screenText.find(std::string("Error: could not write ") + c.name + " - " + c.reason + "\n"),
                std::string::npos)
          << screenText;
      EXPECT_EQ(screenText.find("Done writing"), std::string::npos) << c.name;
    }
  }
  // A failed picture's file is removed, and here the output name is a device. It must still be a
  // character device after the failed writes.
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device must never be removed";
}

TEST_F(RenderTest, AFileNameIsShownWithItsControlCharactersEscaped) {
  // A name a parameter-set file gave reaches the screen and the log escaped.
  settings.outputName = "missing\x1B[2J\n/pic\t.bmp";
  Render();
  EXPECT_NE(screenText.find("Writing...missing\\x1b[2J\\n/pic\\t.bmp\n"), std::string::npos) << screenText;
  EXPECT_NE(screenText.find("Error: could not write missing\\x1b[2J\\n/pic\\t.bmp - No such file or directory\n"),
            std::string::npos)
      << screenText;
  EXPECT_EQ(screenText.find('\x1B'), std::string::npos);
}

// Filled by NotePicture and kept outside the fixture, so a test using them has to clear them
// first.
std::vector<std::string> picturesWritten;
std::vector<PictureText> mapsWritten;
void NotePicture(const char* name, const PictureText& text) {
  picturesWritten.push_back(name);
  mapsWritten.push_back(text);
}

TEST_F(RenderTest, PngIsNamedAfterTheCodeToldWhenWholeAndCarriesTheRunsSeed) {
  picturesWritten.clear();
  mapsWritten.clear();
  settings.output = OutputKind::kPng;
  settings.width = 6;
  settings.height = 4;
  const PictureOrigin origin{"ombrith 1.2.3", 42u, NotePicture};
  EXPECT_TRUE(RenderFractal(settings, Messages(), state, origin));
  EXPECT_EQ(picturesWritten, std::vector<std::string>{"KJNXBNCBWHEQ.PNG"});
  ASSERT_EQ(mapsWritten.size(), 1u);
  EXPECT_EQ(ExactLetters(mapsWritten[0].set), "KJNXBNCBWHEQ");
  EXPECT_EQ(mapsWritten[0].frame.width, 6);
  EXPECT_EQ(mapsWritten[0].seed, 42u);
  EXPECT_EQ(CountDots(screenText), 4);
  EXPECT_NE(screenText.find("Done writing...KJNXBNCBWHEQ.PNG\n"), std::string::npos) << screenText;
  FILE* in = fopen("KJNXBNCBWHEQ.PNG", "rb");
  ASSERT_NE(in, nullptr);
  const PngTextResult read = ReadPngText(in);
  fclose(in);
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_NE(std::find(read.text.begin(), read.text.end(), TextChunk{"Seed", "42"}), read.text.end());
  EXPECT_NE(std::find(read.text.begin(), read.text.end(), TextChunk{"Software", "ombrith 1.2.3"}),
            read.text.end());

  // A picture that is not written is not told.
  settings.outputName = "missing/pic";
  EXPECT_FALSE(RenderFractal(settings, Messages(), state, origin));
  EXPECT_EQ(picturesWritten.size(), 1u);
}

TEST_F(RenderTest, BitmapTooLargeForTheFormatIsRefusedBeforeAnyFile) {
  settings.width = 70000;
  settings.height = 70000;
  // At one byte a pixel this needs 4,900,000,000 bytes, more than a 32-bit size field can hold.
  Render();
  EXPECT_EQ(state.fractalCount, 0);
  EXPECT_FALSE(FileExists("KJNXBNCBWHEQ.BMP"));
  EXPECT_NE(screenText.find("Error: a bitmap of 70000 x 70000 pixels is larger than the format allows"),
            std::string::npos);
}

TEST_F(RenderTest, UnwritableInfoFileIsReportedButThePictureIsStillMade) {
  settings.width = 2;
  settings.height = 2;
  settings.writeInfo = true;
  mkdir("KJNXBNCBWHEQ.TXT", 0755);  // a folder where the info file should be
  Render();
  EXPECT_NE(screenText.find("Error: could not write KJNXBNCBWHEQ.TXT - Is a directory\n"), std::string::npos);
  // A failed info file does not keep the picture from being counted.
  EXPECT_EQ(state.fractalCount, 1);
  EXPECT_TRUE(FileExists("KJNXBNCBWHEQ.BMP"));
}

/// Everything one render leaves behind: the file, the messages, the count.
struct Rendered {
  std::string file, screen;
  int32_t iterationCount;
};

class KernelRenderTest : public RenderTest, public testing::WithParamInterface<RenderKernel> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SKIP_UNLESS_SUPPORTED(GetParam());
  }
  Rendered RenderWith(RenderKernel kernel, int32_t threads) {
    settings.renderKernel = kernel;
    settings.renderThreads = threads;
    screenText.clear();
    // No render leaves -1, so a render that failed to set the count would show.
    state.iterationCount = -1;
    Render();
    const std::string name = settings.output == OutputKind::kMatrix ? "out.MAT" : "out.BMP";
    std::regex elapsed("Elapsed Time \\(seconds\\): [0-9]+");
    return {ReadFile(name), std::regex_replace(screenText, elapsed, "Elapsed"), state.iterationCount};
  }
};

TEST_P(KernelRenderTest, EveryThreadCountWritesTheScalarFilesByteForByte) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double left, right, top, bottom;
  } views[] = {
      {-5, 5, 5, -5},            // the default
      {-0.3, 0.1, 0.25, -0.2},   // a close look: long orbits
      {-1500, 1500, 900, -900},  // starts beyond the limit
      {nan, 5, 5, -5},           // NaN starts never stop
      {-1e200, 1e200, 1e200, -1e200},
      {2, 2, 3, 3},  // no extent: infinite scales
  };
  const RenderKernel kernel = GetParam();
  std::mt19937 random(480640);
  settings.outputName = "out";
  for (int trial = 0; trial < 120; ++trial) {
    // Draws one of 25 whole numbers from -12 to 12. The cast comes before the subtraction because
    // the generator's values are unsigned and would wrap below zero.
    for (double& a : state.currentSet.a) a = CoefficientOf(static_cast<int>(random() % 25) - 12);
    const auto& view = views[random() % std::size(views)];
    settings.left = view.left, settings.right = view.right;
    settings.top = view.top, settings.bottom = view.bottom;
    // Mostly tiny pictures; every fifth one wide and tall enough for several
    // bands of rows and a short last band.
    const bool large = trial % 5 == 0;
    settings.width = 1 + static_cast<int32_t>(random() % (large ? 900 : 37));
    settings.height = 1 + static_cast<int32_t>(random() % (large ? 60 : 10));
    settings.output = random() % 2 == 1 ? OutputKind::kMatrix : OutputKind::kBitmap;
    const Rendered reference = RenderWith(RenderKernel::kScalar, 1);
    for (int32_t threads : {1, 2, 5}) {
      const Rendered fast = RenderWith(kernel, threads);
      SCOPED_TRACE(testing::Message() << "trial " << trial << " threads " << threads << " size "
                                      << settings.width << "x" << settings.height);
      ASSERT_EQ(fast.file, reference.file);
      EXPECT_EQ(fast.screen, reference.screen);
      EXPECT_EQ(fast.iterationCount, reference.iterationCount);
    }
  }
}

// The scalar kernel is left out because it is the reference each trial compares with.
INSTANTIATE_TEST_SUITE_P(EveryWidth, KernelRenderTest,
                         testing::Values(RenderKernel::kSse2, RenderKernel::kAvx2, RenderKernel::kAvx512,
                                         RenderKernel::kAuto),
                         [](const auto& info) { return std::string(KernelName(info.param)); });
