// Bitmaps of other programs: their headers, whether their pixels are all
// there, and run-length compressed ones decoded with every pixel set.
#include "windowed/pictures/bitmap_file.h"

#include <gtest/gtest.h>

#include "windowed/test_support/bitmap_fixtures.h"

namespace {

BitmapHeader HeaderOf(const std::string& file) {
  std::string problem;
  const std::optional<BitmapHeader> header = ParseBitmapHeader(file.substr(0, kBitmapHeaderBytes), &problem);
  EXPECT_TRUE(header) << problem;
  return header.value_or(BitmapHeader{});
}

/// The rows decoded, top row first.
IndexRows Decoded(const std::string& file, std::string* problem) {
  const std::optional<std::vector<uint8_t>> indexes = DecodeRunLengthBitmap(HeaderOf(file), file, problem);
  IndexRows rows;
  if (!indexes) return rows;
  const BitmapHeader header = HeaderOf(file);
  for (int32_t y = 0; y < header.height; ++y) {
    const auto row = indexes->begin() + static_cast<ptrdiff_t>(y) * header.width;
    rows.emplace_back(row, row + header.width);
  }
  return rows;
}

TEST(RunLengthBitmapTest, RunsDecodeToThePixelsTheyWereMadeOf) {
  const IndexRows cases[] = {
      FixtureRows(40, 30, [](int x, int y) { return static_cast<uint8_t>(x / 10 * 60 + y); }),
      FixtureRows(1, 1, [](int, int) { return uint8_t{200}; }),
      FixtureRows(7, 3, [](int x, int y) { return static_cast<uint8_t>(x * y + 1); }),
      FixtureRows(600, 2, [](int x, int) { return static_cast<uint8_t>(x < 300 ? 9 : 10); }),  // runs of 255
  };
  for (const IndexRows& rows : cases) {
    std::string problem;
    EXPECT_EQ(Decoded(EightBitBitmap(rows, true), &problem), rows) << rows.front().size();
    EXPECT_EQ(problem, "");
  }
}

TEST(RunLengthBitmapTest, PixelsTheRunsSkipAreIndexZero) {
  const IndexRows rows = FixtureRows(6, 4, [](int, int) { return uint8_t{7}; });
  struct Case {
    const char* what;
    std::string runs;  ///< bottom row first
    IndexRows expected;
  };
  const Case cases[] = {
      {"the picture ends at once", std::string("\0\1", 2),
       FixtureRows(6, 4, [](int, int) { return uint8_t{0}; })},
      {"a move of two right and one up, then three pixels given one by one (padded)",
       std::string("\0\2\2\1\0\3\5\6\7\0\0\1", 12),
       FixtureRows(6, 4,
                   [](int x, int y) { return static_cast<uint8_t>(y == 2 && x >= 2 && x < 5 ? x + 3 : 0); })},
      {"a run past the row's end is cut at it", std::string("\11\4\0\1", 4),
       FixtureRows(6, 4, [](int, int y) { return static_cast<uint8_t>(y == 3 ? 4 : 0); })},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(Decoded(EightBitBitmap(rows, true, &c.runs), &problem), c.expected) << c.what;
    EXPECT_EQ(problem, "") << c.what;
  }
}

TEST(RunLengthBitmapTest, RunsThatEndBeforeThePictureAreCutOff) {
  const std::string whole = EightBitBitmap(FixtureRows(9, 5, [](int x, int) { return uint8_t(x); }), true);
  const BitmapHeader header = HeaderOf(whole);
  // Every cut before the last row's end; the end mark after it is not
  // needed.
  for (size_t size = header.pixelOffset; size + 2 < whole.size(); ++size) {
    std::string problem;
    EXPECT_FALSE(DecodeRunLengthBitmap(header, std::string_view(whole).substr(0, size), &problem)) << size;
    EXPECT_EQ(problem.rfind("is cut off", 0), 0u) << size << ": " << problem;
  }
  std::string problem;
  EXPECT_TRUE(DecodeRunLengthBitmap(header, std::string_view(whole).substr(0, whole.size() - 2), &problem));
}

TEST(BitmapHeaderTest, APlainBitmapIsWholeOnlyWithAllItsRows) {
  const std::string file = EightBitBitmap(FixtureRows(5, 3, [](int, int) { return uint8_t{1}; }), false);
  const BitmapHeader header = HeaderOf(file);
  EXPECT_EQ(header.width, 5);
  EXPECT_EQ(header.height, 3);
  EXPECT_EQ(header.bits, 8);
  EXPECT_FALSE(header.RunLength());
  EXPECT_EQ(BitmapSizeProblem(header, file.size()), "");
  EXPECT_EQ(BitmapSizeProblem(header, file.size() - 1).rfind("is cut off", 0), 0u);
  EXPECT_EQ(BitmapSizeProblem(header, header.pixelOffset - 1).rfind("is cut off", 0), 0u);
  // A compressed one's size says nothing until its runs are read.
  EXPECT_EQ(BitmapSizeProblem(
                HeaderOf(EightBitBitmap(FixtureRows(5, 3, [](int, int) { return uint8_t{1}; }), true)), 1100),
            "");
  EXPECT_EQ(BitmapPalette(header, file).size(), 256u);
  EXPECT_EQ(BitmapPalette(header, file)[200], FixtureColour(200));
}

TEST(BitmapHeaderTest, BrokenHeadersAreSaidSoAndUnknownOnesLeftToOthers) {
  const std::string sound = EightBitBitmap(FixtureRows(5, 3, [](int, int) { return uint8_t{1}; }), false);
  struct Case {
    const char* what;
    size_t at;          ///< the byte changed
    char value;         ///< to this
    const char* start;  ///< of the problem; empty: left to other readers
  };
  const Case cases[] = {
      {"width 0", 18, 0, "is damaged"},
      {"12 bits per pixel", 28, 12, "is damaged"},
      {"an information header of 41 bytes", 14, 41, ""},
      {"compression 9", 30, 9, ""},
  };
  for (const Case& c : cases) {
    std::string file = sound;
    file[c.at] = c.value;
    std::string problem;
    EXPECT_FALSE(ParseBitmapHeader(file, &problem)) << c.what;
    EXPECT_EQ(problem.rfind(c.start, 0), 0u) << c.what << ": " << problem;
    if (*c.start == '\0') {
      EXPECT_EQ(problem, "") << c.what;
    }
  }
  std::string problem;
  EXPECT_FALSE(ParseBitmapHeader(sound.substr(0, 30), &problem));
  EXPECT_EQ(problem.rfind("is cut off", 0), 0u) << problem;
}

}  // namespace
