#include "engine/poster/poster_tiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/colour/smoothing.h"
#include "engine/files/output_file.h"
#include "engine/map/row_pipeline.h"

// The pyramid is built depth first over the quadtree of tiles, so that
// memory holds a few tiles a thread whatever the poster's size. A tile at
// the top level is rendered directly, border and all, as the rectangle of
// the picture it is (PictureColours gives any rectangle the very pixels of
// the whole picture). Below, a tile's core (without its border) is its
// four children's cores halved in linear light; its one-pixel border
// belongs to neighbours that depth-first order may not have reached, so it
// is computed again: a strip at level l is the strip twice as wide at
// level l + 1 halved, down to a render, in pieces of bounded size. That
// costs a render of about 4 x overlap / tile size (1.6% for 254) of the
// picture a level, and keeps nothing across subtrees.
//
// Threads take whole subtrees: the split level is the lowest with enough
// tiles for every thread to take several; the subtrees' root cores are kept
// and the levels above them built from those on the calling thread. Below
// the quadtree's root (one tile), each level is the one above halved.

namespace {

/// RGB pixels, 3 bytes a pixel, rows width x 3 bytes apart.
struct Image {
  PixelRect place;  ///< where it lies in its level
  std::vector<uint8_t> rgb;

  explicit Image(PixelRect p = {}) : place(p), rgb(static_cast<size_t>(p.Area()) * 3) {}
  uint8_t* At(int32_t x, int32_t y) {
    return rgb.data() + (static_cast<size_t>(y - place.y) * place.width + (x - place.x)) * 3;
  }
  /// Copies the pixels of from that lie in this image.
  void Paste(const Image& from) {
    const size_t rowBytes = static_cast<size_t>(from.place.width) * 3;
    for (int32_t y = 0; y < from.place.height; ++y) {
      memcpy(At(from.place.x, from.place.y + y), from.rgb.data() + y * rowBytes, rowBytes);
    }
  }
};

/// The most pixels a piece of a border strip renders or halves at once.
constexpr int64_t kMostPiecePixels = int64_t{1} << 16;
/// Subtrees a thread should have to take, so that slow ones even out.
constexpr int64_t kSubtreesPerThread = 8;

/// The colours of palette indices, from the palette's blue, green, red.
void RgbOfIndices(const Palette& palette, const uint8_t* indices, size_t count, uint8_t* rgb) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = &palette[static_cast<size_t>(indices[i]) * 4];
    rgb[3 * i] = entry[2];
    rgb[3 * i + 1] = entry[1];
    rgb[3 * i + 2] = entry[0];
  }
}

/// Makes folder unless it is one already; the error number, or 0.
int MakeFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0777) == 0) return 0;
  struct stat st{};
  if (errno == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  return errno == EEXIST ? ENOTDIR : errno;
}

class PyramidBuilder {
 public:
  PyramidBuilder(const PictureColours& colours, const PosterTiles& poster)
      : colours_(colours), poster_(poster),
        pyramid_(colours.text().frame.width, colours.text().frame.height, poster.tileSize),
        top_(pyramid_.TopLevel()), split_(SplitLevel()) {}

  PosterTilesResult Build() {
    if (!MakeFolders()) return result_;
    const PyramidLevel split = pyramid_.Level(split_);
    const int64_t subtrees = static_cast<int64_t>(split.columns) * split.rows;
    std::vector<Image> cores(static_cast<size_t>(subtrees));
    std::atomic<int64_t> next{0};
    const auto work = [&] {
      for (int64_t i = next++; i < subtrees && !failed_; i = next++) {
        cores[i] = Subtree(split_, static_cast<int32_t>(i % split.columns), static_cast<int32_t>(i / split.columns));
      }
    };
    std::vector<std::thread> helpers;
    const int64_t threads = std::min<int64_t>(RenderThreadCount(poster_.threads), subtrees);
    for (int64_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failed_) return result_;
    splitCores_ = &cores;
    Image level = Subtree(pyramid_.RootLevel(), 0, 0);
    for (int32_t l = pyramid_.RootLevel() - 1; l >= 0 && !failed_; --l) {
      level = Halved(level, pyramid_.Core(l, 0, 0));
      WriteRgbTile(l, 0, 0, level);
    }
    result_.written = written_;
    return result_;
  }

 private:
  /// The lowest level from the root up with kSubtreesPerThread subtrees for
  /// each thread, or the top.
  int32_t SplitLevel() const {
    const int64_t wanted = kSubtreesPerThread * RenderThreadCount(poster_.threads);
    for (int32_t l = pyramid_.RootLevel(); l < top_; ++l) {
      const PyramidLevel level = pyramid_.Level(l);
      if (static_cast<int64_t>(level.columns) * level.rows >= wanted) return l;
    }
    return top_;
  }

  bool MakeFolders() {
    std::vector<std::string> folders{TileFolderOf(poster_)};
    for (int32_t l = 0; l <= top_; ++l) folders.push_back(TileFolderOf(poster_) + "/" + std::to_string(l));
    for (const std::string& folder : folders) {
      if (const int error = MakeFolder(folder); error != 0) {
        Fail("could not make the folder " + folder + " - " + WriteErrorText(error));
        return false;
      }
    }
    return true;
  }

  void Fail(const std::string& why) {
    std::lock_guard<std::mutex> lock(errorLock_);
    if (!failed_) result_ = PosterTilesResult{false, why, written_};
    failed_ = true;
  }

  /// The child rectangle at level + 1 that rect at level halves from.
  PixelRect Doubled(int32_t level, const PixelRect& rect) const {
    const PyramidLevel below = pyramid_.Level(level + 1);
    const int32_t x = rect.x * 2, y = rect.y * 2;
    return PixelRect{x, y, std::min(rect.width * 2, below.width - x), std::min(rect.height * 2, below.height - y)};
  }

  static Image Halved(const Image& from, const PixelRect& place) {
    Image to(place);
    HalveInLinearLight(from.rgb.data(), from.place.width, from.place.height,
                       static_cast<size_t>(from.place.width) * 3, to.rgb.data());
    return to;
  }

  /// Any rectangle of a level, computed again from renders of the top.
  Image Region(int32_t level, const PixelRect& rect) const {
    Image image(rect);
    if (level == top_) {
      colours_.RenderRectangle(rect.x, rect.y, rect.width, rect.height, true, image.rgb.data());
      return image;
    }
    const PixelRect child = Doubled(level, rect);
    if (child.Area() > kMostPiecePixels && rect.Area() > 1) {
      PixelRect first = rect, second = rect;
      if (rect.width >= rect.height) {
        first.width = rect.width / 2;
        second.x += first.width;
        second.width -= first.width;
      } else {
        first.height = rect.height / 2;
        second.y += first.height;
        second.height -= first.height;
      }
      image.Paste(Region(level, first));
      image.Paste(Region(level, second));
      return image;
    }
    return Halved(Region(level + 1, child), rect);
  }

  /// Writes the tiles of the subtree under a tile (its own last, so that
  /// its file means the subtree is whole) and returns the tile's core.
  Image Subtree(int32_t level, int32_t column, int32_t row) {
    const PixelRect core = pyramid_.Core(level, column, row);
    if (splitCores_ != nullptr && level == split_) {
      return std::move((*splitCores_)[static_cast<size_t>(row) * pyramid_.Level(level).columns + column]);
    }
    if (level == top_) return TopTile(column, row);
    Image children(Doubled(level, core));
    const PyramidLevel below = pyramid_.Level(level + 1);
    for (int32_t dy = 0; dy < 2; ++dy) {
      for (int32_t dx = 0; dx < 2; ++dx) {
        const int32_t c = column * 2 + dx, r = row * 2 + dy;
        if (c < below.columns && r < below.rows && !failed_) children.Paste(Subtree(level + 1, c, r));
      }
    }
    Image coreImage = Halved(children, core);
    if (failed_) return coreImage;
    Image tile(pyramid_.WithOverlap(level, column, row));
    tile.Paste(coreImage);
    const PixelRect& t = tile.place;
    const int32_t coreBottom = core.y + core.height, coreRight = core.x + core.width;
    const PixelRect strips[] = {
        {t.x, t.y, t.width, core.y - t.y},                                // above, corners included
        {t.x, coreBottom, t.width, t.y + t.height - coreBottom},          // below, corners included
        {t.x, core.y, core.x - t.x, core.height},                         // left
        {coreRight, core.y, t.x + t.width - coreRight, core.height},      // right
    };
    for (const PixelRect& strip : strips) {
      if (strip.Area() > 0) tile.Paste(Region(level, strip));
    }
    WriteRgbTile(level, column, row, tile);
    return coreImage;
  }

  /// A tile of the top level, rendered as it is stored, and its core.
  Image TopTile(int32_t column, int32_t row) {
    const PixelRect place = pyramid_.WithOverlap(top_, column, row);
    const bool indices = !colours_.rgb() && poster_.format == TileFormat::kPng;
    std::vector<uint8_t> pixels(static_cast<size_t>(place.Area()) * (indices ? 1 : 3));
    colours_.RenderRectangle(place.x, place.y, place.width, place.height, !indices, pixels.data());
    WriteTile(top_, column, row, TilePixels{place.width, place.height, pixels.data(), indices ? &colours_.palette() : nullptr});
    Image whole(place);
    if (indices) {
      RgbOfIndices(colours_.palette(), pixels.data(), pixels.size(), whole.rgb.data());
    } else {
      whole.rgb = std::move(pixels);
    }
    const PixelRect core = pyramid_.Core(top_, column, row);
    Image coreImage(core);
    for (int32_t y = 0; y < core.height; ++y) {
      memcpy(coreImage.At(core.x, core.y + y), whole.At(core.x, core.y + y), static_cast<size_t>(core.width) * 3);
    }
    return coreImage;
  }

  void WriteRgbTile(int32_t level, int32_t column, int32_t row, const Image& tile) {
    WriteTile(level, column, row, TilePixels{tile.place.width, tile.place.height, tile.rgb.data(), nullptr});
  }

  void WriteTile(int32_t level, int32_t column, int32_t row, const TilePixels& pixels) {
    if (failed_) return;
    const std::string path = TilePathOf(poster_, level, column, row);
    if (const int error = WriteTileFile(path, poster_.format, pixels); error != 0) {
      Fail("could not write " + path + " - " + WriteErrorText(error));
      return;
    }
    ++written_;
  }

  const PictureColours& colours_;
  const PosterTiles& poster_;
  const TilePyramid pyramid_;
  const int32_t top_;
  const int32_t split_;
  std::vector<Image>* splitCores_ = nullptr;  ///< once the subtrees are done
  std::atomic<bool> failed_{false};
  std::atomic<int64_t> written_{0};
  std::mutex errorLock_;
  PosterTilesResult result_;
};

}  // namespace

std::string TileFolderOf(const PosterTiles& poster) { return poster.folder + "/" + poster.name + "_files"; }

std::string TilePathOf(const PosterTiles& poster, int32_t level, int32_t column, int32_t row) {
  return TileFolderOf(poster) + "/" + std::to_string(level) + "/" + std::to_string(column) + "_" +
         std::to_string(row) + "." + TileFormatRowOf(poster.format).name;
}

PosterTilesResult WritePosterTiles(const PictureColours& colours, const PosterTiles& poster) {
  PyramidBuilder builder(colours, poster);
  return builder.Build();
}
