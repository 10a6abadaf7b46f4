/*
 * Checks that the table of output kinds is consistent in itself and that each kind's size limits
 * sit where they should. The table tests walk the rows, so a row added later is covered without a
 * change here. The size test goes through PictureSizeProblem with full settings, the way a caller
 * asks, and not through the row's function directly.
 */
#include "engine/picture/output_kind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/finds/renderer.h"

namespace {

TEST(OutputKinds, EachKindHasOneRowOfItsOwn) {
  // One set for each column that must not repeat: insert reports false in second when a value is
  // already there.
  std::set<std::string> names, extensions, options;
  for (const OutputKindRow& row : kOutputKinds) {
    SCOPED_TRACE(row.name);
    // Addresses are compared, not contents: the lookup returns the first row of a kind, so a
    // second row for the same kind would fail here.
    EXPECT_EQ(&OutputKindRowOf(row.kind), &row);
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_TRUE(extensions.insert(row.extension).second);
    EXPECT_TRUE(options.insert(row.option).second);
    ASSERT_NE(row.sizeProblem, nullptr);
  }
  // The default needs no option; every other kind is asked for by one.
  EXPECT_EQ(kOutputKinds.front().kind, EngineSettings{}.output);
  // Both directions are checked: the default kind must have an empty option, and a kind that is
  // not the default must have a non-empty one.
  for (const OutputKindRow& row : kOutputKinds)
    EXPECT_EQ(std::string(row.option).empty(), row.kind == EngineSettings{}.output) << row.name;
}

TEST(OutputKinds, OnlyColouredKindsBlendOrAreScored) {
  // Blending, smoothing and scoring all start from colours: a kind of
  // counts alone can have none of them.
  for (const OutputKindRow& row : kOutputKinds) {
    if (!row.coloured) {
      EXPECT_FALSE(row.rgb) << row.name;
      EXPECT_FALSE(row.scored) << row.name;
    }
  }
  // The messages name the first kind with the property, so a new row with rgb or scored set,
  // placed before the PNG, would change them and fail here.
  EXPECT_EQ(FirstKindThat(&OutputKindRow::rgb).kind, OutputKind::kPng);
  EXPECT_EQ(FirstKindThat(&OutputKindRow::scored).kind, OutputKind::kPng);
}

TEST(OutputKinds, AMatrixSwitchOutweighsThePng) {
  const struct {
    bool matrix, png;
    OutputKind kind;
  } cases[] = {
      {false, false, OutputKind::kBitmap},
      {false, true, OutputKind::kPng},
      {true, false, OutputKind::kMatrix},
      {true, true, OutputKind::kMatrix},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputKindOf(c.matrix, c.png), c.kind) << c.matrix << c.png;
}

TEST(OutputKinds, EachKindRefusesTheSizesItCannotStore) {
  // Limits are tried from both sides where they are sharp: 32768 x 32768 is exactly 1073741824
  // pixels and passes, while one more row is refused. The 1 x 268435456 case is within the pixel
  // limit and fails only through its smoothing.
  const struct {
    OutputKind kind;
    int32_t width, height, smoothing;
    const char* problem;  // nullptr: fine
  } cases[] = {
      {OutputKind::kPng, 1, 1, 8, nullptr},
      {OutputKind::kPng, 32768, 32768, 0, nullptr},  // the most pixels read back
      {OutputKind::kPng, 32768, 32769, 0, "a PNG of 32768 x 32769 pixels is more than 1073741824 pixels"},
      {OutputKind::kPng, 70000, 70000, 0, "a PNG of 70000 x 70000 pixels is more than 1073741824 pixels"},
      {OutputKind::kPng, 16777216, 1, 0, nullptr},
      {OutputKind::kPng, 16777217, 1, 0, "a PNG of 16777217 x 1 pixels is wider than 16777216"},
      {OutputKind::kPng, 0, 5, 0, "a PNG of 0 x 5 pixels cannot be written"},
      {OutputKind::kPng, 5, -1, 2, "a PNG of 5 x -1 pixels cannot be written"},
      {OutputKind::kPng, 1, 268435456, 8, "smoothing 1 x 268435456 pixels by 8"},
      // The bitmap's limit is its header's 32-bit file size, whatever the smoothing.
      {OutputKind::kBitmap, 65536, 65535, 8, nullptr},
      {OutputKind::kBitmap, 65536, 65536, 0,
       "a bitmap of 65536 x 65536 pixels is larger than the format allows (4 GB)"},
      {OutputKind::kBitmap, 0, 0, 0, nullptr},
      // A matrix has no header to outgrow.
      {OutputKind::kMatrix, 70000, 70000, 0, nullptr},
      {OutputKind::kMatrix, 0, -1, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << OutputKindRowOf(c.kind).name << " " << c.width << " x " << c.height
                                    << " by " << c.smoothing);
    EngineSettings settings;
    settings.output = c.kind;
    settings.width = c.width;
    settings.height = c.height;
    settings.smoothing = c.smoothing;
    const std::string problem = PictureSizeProblem(settings);
    if (c.problem == nullptr) {
      EXPECT_EQ(problem, "");
    } else {
      // Position 0 means the message starts with the expected text, so a case may give just the
      // beginning of a long message.
      EXPECT_EQ(problem.find(c.problem), 0u) << problem;
    }
  }
}

}  // namespace
