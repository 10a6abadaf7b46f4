/*
 * Checks that a batch of maps comes back ranked by score, and that the ranking does not depend on
 * how many threads shared the work. Each entry is traced back through its index to the map it came
 * from, whose score is then worked out again by a render of its own.
 */
#include "engine/picture/map_scores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/map/letter_code.h"
#include "engine/map/neighbours.h"
#include "engine/picture/picture_score.h"

namespace {

/// Finds of the score panel, a dull one, a fine one and a striking one.
const char* const kFinds[] = {"CSYTVYLTOAKY", "BIEXXODEALLR", "MAOSQHRQGUIM"};

PictureFrame Thumbnail() {
  PictureFrame frame;
  frame.width = kThumbnailWidth;
  frame.height = kThumbnailHeight;
  return frame;
}

}  // namespace

TEST(ScoreMaps, RanksBestFirstWithTheScoreOfEachMapsOwnRender) {
  std::vector<CoefficientSet> maps = OneStepNeighbours(DecodeLetters(kFinds[1], 12));
  for (const char* find : kFinds) maps.push_back(DecodeLetters(find, 12));
  const PictureFrame frame = Thumbnail();
  for (const int32_t threads : {1, 2, 5}) {
    SCOPED_TRACE(threads);
    const std::vector<MapScore> ranked = ScoreMaps(maps, frame, RenderMachine{RenderKernel::kAuto, threads});
    ASSERT_EQ(ranked.size(), maps.size());
    std::vector<bool> seen(maps.size(), false);
    for (size_t i = 0; i < ranked.size(); ++i) {
      const MapScore& entry = ranked[i];
      ASSERT_LT(entry.index, maps.size());
      EXPECT_FALSE(seen[entry.index]);
      seen[entry.index] = true;
      for (int c = 0; c < 12; ++c) EXPECT_EQ(entry.set.a[c], maps[entry.index].a[c]);
      // Exact equality of doubles holds because a score is worked out from a whole number of band
      // edges: kernels that agree on every count give the same double.
      EXPECT_EQ(entry.score,
                ScoreOfRender(maps[entry.index], frame, RenderMachine{RenderKernel::kScalar, 1}));
      if (i > 0) {
        EXPECT_GE(ranked[i - 1].score, entry.score);
        if (ranked[i - 1].score == entry.score) {
          EXPECT_LT(ranked[i - 1].index, entry.index);
        }
      }
    }
  }
}

TEST(ScoreMaps, NothingToScoreOrCancelledBeforeTheFirst) {
  // With no maps the calling thread takes index 0, finds it past the end and returns; the result
  // is then cut to min(1, 0) = 0 entries.
  EXPECT_TRUE(ScoreMaps({}, Thumbnail(), RenderMachine{}).empty());
  // Workers read the flag before they take an index, so one already set leaves nothing taken.
  const std::atomic<bool> cancelled{true};
  const std::vector<CoefficientSet> maps = OneStepNeighbours(DecodeLetters(kFinds[2], 12));
  EXPECT_TRUE(ScoreMaps(maps, Thumbnail(), RenderMachine{}, &cancelled).empty());
}
