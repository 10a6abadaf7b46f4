/*
 * Checks the mode table row by row, so a new mode is covered as soon as it has a row. The tests
 * hold each row's fields to one another and to the lookups, and compare its blending flag with
 * what the colouring code decides. The joining of words into a list is tested by itself.
 */
#include "engine/colour/colour_modes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/colour/colouring.h"
#include "engine/map/escape_rules.h"

namespace {


TEST(ColourModes, EveryNameReadsBackAsItsMode) {
  std::set<std::string> names, labels;
  for (const ColourModeRow& row : kColourModes) {
    SCOPED_TRACE(row.name);
    // Comparing addresses catches two rows with the same mode: the lookup would return the earlier
    // one.
    EXPECT_EQ(&ColourModeRowOf(row.mode), &row);
    EXPECT_EQ(ColourModeOfName(ColourModeName(row.mode)), row.mode);
    // insert reports false for a text already present, so a repeated name or label fails here.
    EXPECT_TRUE(names.insert(row.name).second);
    EXPECT_TRUE(labels.insert(row.label).second);
  }
  EXPECT_EQ(ColourModeOfName("smooth"), ColourMode::kSmooth);
  // Names are exact: no other case, no spaces, no abbreviation.
  for (const char* bad : {"", "Smooth", "cycle ", "histo", "CYCLE"}) EXPECT_FALSE(ColourModeOfName(bad)) << bad;
}

TEST(ColourModes, PositionsOfEachSampleComeWithTheFunctionThatFindsThem) {
  for (const ColourModeRow& row : kColourModes) {
    SCOPED_TRACE(row.name);
    const bool bySample = row.positions == PositionRule::kSample;
    EXPECT_EQ(row.samplePosition != nullptr, bySample);
    EXPECT_EQ(PositionsBySample(row.mode), bySample);
    // A mode that keeps to palette entries must give whole positions, as
    // counts and histogram shares are; a sample's position is not.
    EXPECT_FALSE(bySample && !row.blends);
  }
  EXPECT_EQ(ColourModeRowOf(ColourMode::kSmooth).samplePosition, &SmoothPosition);
}

TEST(ColourModes, BlendingModesNeverStayOnPaletteEntries) {
  // Speed 1 and offset 0 keep whole positions whole, so the mode alone decides the answer.
  for (const ColourModeRow& row : kColourModes)
    EXPECT_EQ(ColoursArePaletteEntries(Colouring{row.mode, 1, 0}), !row.blends) << row.name;
}

TEST(ColourModes, AlternativesAreListedAsASentenceWould) {
  const struct {
    std::vector<std::string> words;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"cycle"}, "cycle"},
      {{"cycle", "smooth"}, "cycle or smooth"},
      {{"a", "b", "c", "d"}, "a, b, c or d"},
  };
  for (const auto& c : cases) EXPECT_EQ(AlternativesText(c.words), c.text);
}

}  // namespace
