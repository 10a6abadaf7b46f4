// The geometry of a Deep Zoom pyramid: levels from 1 x 1 pixel up to the
// picture, each half the one above rounded up, cut into square tiles that
// overlap their neighbours by a border.
#pragma once

#include <cstdint>

/// Columns x to x + width - 1 of rows y to y + height - 1.
struct PixelRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int64_t Area() const { return static_cast<int64_t>(width) * height; }
  bool operator==(const PixelRect&) const = default;
};

/// One level's size and its tiles' grid.
struct PyramidLevel {
  int32_t width = 0, height = 0;
  int32_t columns = 0, rows = 0;  ///< of tiles
};

/// The largest side a poster may have: every level's pixel and tile numbers
/// stay well inside 32 bits.
constexpr int32_t kMostPosterSide = 1 << 20;
/// Deep Zoom's usual tile: 254 pixels with a border of 1 makes 256.
constexpr int32_t kDefaultTileSize = 254;
constexpr int32_t kTileOverlap = 1;

/// A pyramid over a width x height picture (1 to kMostPosterSide a side).
/// Level TopLevel() = ceil(log2(max(width, height))) is the picture; level
/// l is ceil(size / 2^(top - l)) on each side, down to level 0, 1 x 1.
class TilePyramid {
 public:
  TilePyramid(int32_t width, int32_t height, int32_t tileSize, int32_t overlap = kTileOverlap);

  int32_t TopLevel() const { return top_; }
  int32_t TileSize() const { return tileSize_; }
  int32_t Overlap() const { return overlap_; }
  PyramidLevel Level(int32_t level) const;
  /// The highest level that is a single tile: the root of the tiles' quadtree.
  int32_t RootLevel() const;
  /// The pixels a tile stands for, without its border.
  PixelRect Core(int32_t level, int32_t column, int32_t row) const;
  /// Its file's pixels: the core and the border where the level goes on.
  PixelRect WithOverlap(int32_t level, int32_t column, int32_t row) const;
  /// Tiles of the whole pyramid.
  int64_t TileCount() const;

 private:
  int32_t width_, height_, tileSize_, overlap_, top_;
};
