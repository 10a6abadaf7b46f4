#include "engine/poster/tile_pyramid.h"

#include <algorithm>

namespace {

/// ceil(size / 2^shift) without overflow.
int32_t HalvedTimes(int32_t size, int32_t shift) {
  const int64_t step = int64_t{1} << shift;
  return static_cast<int32_t>((size + step - 1) / step);
}

int32_t CeilDiv(int32_t a, int32_t b) { return a / b + (a % b != 0 ? 1 : 0); }

}  // namespace

TilePyramid::TilePyramid(int32_t width, int32_t height, int32_t tileSize, int32_t overlap)
    : width_(width), height_(height), tileSize_(tileSize), overlap_(overlap), top_(0) {
  const int32_t side = std::max(width, height);
  while ((int64_t{1} << top_) < side) ++top_;
}

PyramidLevel TilePyramid::Level(int32_t level) const {
  PyramidLevel l;
  l.width = HalvedTimes(width_, top_ - level);
  l.height = HalvedTimes(height_, top_ - level);
  l.columns = CeilDiv(l.width, tileSize_);
  l.rows = CeilDiv(l.height, tileSize_);
  return l;
}

int32_t TilePyramid::RootLevel() const {
  int32_t level = top_;
  while (level > 0 && (Level(level).columns > 1 || Level(level).rows > 1)) --level;
  return level;
}

PixelRect TilePyramid::Core(int32_t level, int32_t column, int32_t row) const {
  const PyramidLevel l = Level(level);
  PixelRect r;
  r.x = column * tileSize_;
  r.y = row * tileSize_;
  r.width = std::min(tileSize_, l.width - r.x);
  r.height = std::min(tileSize_, l.height - r.y);
  return r;
}

PixelRect TilePyramid::WithOverlap(int32_t level, int32_t column, int32_t row) const {
  const PyramidLevel l = Level(level);
  const PixelRect core = Core(level, column, row);
  const int32_t x0 = std::max(core.x - overlap_, 0), y0 = std::max(core.y - overlap_, 0);
  const int32_t x1 = std::min(core.x + core.width + overlap_, l.width);
  const int32_t y1 = std::min(core.y + core.height + overlap_, l.height);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

int64_t TilePyramid::TileCount() const {
  int64_t tiles = 0;
  for (int32_t level = 0; level <= top_; ++level) {
    const PyramidLevel l = Level(level);
    tiles += static_cast<int64_t>(l.columns) * l.rows;
  }
  return tiles;
}
