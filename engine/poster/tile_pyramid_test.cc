#include "engine/poster/tile_pyramid.h"

#include <gtest/gtest.h>

#include "engine/poster/poster_tiles.h"

namespace {

TEST(TilePyramid, LevelsHalveRoundingUpDownToOnePixel) {
  struct Case {
    int32_t width, height, top;
    int32_t level, levelWidth, levelHeight;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 1, 1},        {2, 1, 1, 0, 1, 1},       {1000, 700, 10, 10, 1000, 700},
      {1000, 700, 10, 9, 500, 350}, {1000, 700, 10, 8, 250, 175}, {1000, 700, 10, 7, 125, 88},
      {1025, 3, 11, 10, 513, 2},  {1025, 3, 11, 0, 1, 1},   {kMostPosterSide, 5, 20, 1, 2, 1},
  };
  for (const Case& c : cases) {
    const TilePyramid pyramid(c.width, c.height, kDefaultTileSize);
    EXPECT_EQ(pyramid.TopLevel(), c.top) << c.width << "x" << c.height;
    const PyramidLevel level = pyramid.Level(c.level);
    EXPECT_EQ(level.width, c.levelWidth) << c.width << "x" << c.height << " level " << c.level;
    EXPECT_EQ(level.height, c.levelHeight) << c.width << "x" << c.height << " level " << c.level;
  }
}

TEST(TilePyramid, TilesOverlapTheirNeighboursWhereTheLevelGoesOn) {
  // 1000 x 700 in 17-pixel tiles: 59 x 42 at the top, the last ones cut.
  const TilePyramid pyramid(1000, 700, 17);
  EXPECT_EQ(pyramid.Level(10).columns, 59);
  EXPECT_EQ(pyramid.Level(10).rows, 42);
  struct Case {
    int32_t column, row;
    PixelRect core, withOverlap;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 17, 17}, {0, 0, 18, 18}},
      {1, 2, {17, 34, 17, 17}, {16, 33, 19, 19}},
      {58, 41, {986, 697, 14, 3}, {985, 696, 15, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pyramid.Core(10, c.column, c.row), c.core) << c.column << "_" << c.row;
    EXPECT_EQ(pyramid.WithOverlap(10, c.column, c.row), c.withOverlap) << c.column << "_" << c.row;
  }
  EXPECT_EQ(pyramid.WithOverlap(0, 0, 0), (PixelRect{0, 0, 1, 1}));
}

TEST(TilePyramid, SplitLevelIsTheLowestWithEnoughSubtreesWhateverTheThreads) {
  struct Case {
    int32_t width, height, tileSize, root, split;
  };
  const Case cases[] = {
      {1000, 700, 17, 4, 9},                  // 15 x 11 = 165 at 8, 30 x 21 at 9
      {600, 450, 64, 6, 10},                  // no level has 256: the top
      {16384, 16384, kDefaultTileSize, 7, 12},  // 17 x 17 = 289 at 12
      {65536, 65536, kDefaultTileSize, 7, 12},  // 9 x 9 at 11, 17 x 17 at 12: as for 16384
      {1, 1, kDefaultTileSize, 0, 0},
  };
  for (const Case& c : cases) {
    const TilePyramid pyramid(c.width, c.height, c.tileSize);
    EXPECT_EQ(pyramid.RootLevel(), c.root) << c.width << "x" << c.height;
    EXPECT_EQ(SplitLevelOf(pyramid), c.split) << c.width << "x" << c.height;
  }
}

}  // namespace
