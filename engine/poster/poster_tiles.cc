#include "engine/poster/poster_tiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/colour/smoothing.h"
#include "engine/files/output_file.h"
#include "engine/map/row_pipeline.h"

// The pyramid is built depth first over the quadtree of tiles below a
// split level, so that memory holds a few tiles a thread whatever the
// poster's size. A tile at the top level is rendered directly, border and
// all, as the rectangle of the picture it is (PictureColours gives any
// rectangle the very pixels of the whole picture). Below, a tile's core
// (without its border) is its four children's cores halved in linear
// light; its one-pixel border belongs to neighbours that depth-first order
// may not have reached, so it is computed again: a strip at level l is the
// strip twice as wide at level l + 1 halved, down to a render, in pieces
// of bounded size. That costs a render of about 4 x overlap / tile size
// (1.6% for 254) of the picture for each level from the split level down.
//
// The subtrees under the split level's tiles are the units of work:
// threads take them in turn, shards take them as Shard::Takes deals them
// by their number (row x columns + column). A subtree's root tile is
// written last, so its file means the subtree is whole. The levels above
// are built once every subtree is: the split level is read back a row of
// tiles at a time (PNG tiles are lossless; beside JPEG tiles a PNG of each
// split tile's core is kept in CoreFolderOf) and halved into the level
// above, held whole, which gives each level above it by halving, borders
// and all, with no render. A 2 x 2 block never straddles two tiles' cores
// (they start at multiples of twice the tile size one level down), so
// halving a level whole gives the pixels that halving its tiles would.
// Level 0 is written last of all: its file means the pyramid is whole.

namespace {

/// Pixels of 3 bytes (red, green, blue) or, at the top level of a
/// palette picture, 1 byte (the palette index), rows width pixels apart.
/// Its bytes start unset: every image here is written whole before it is
/// read.
struct Image {
  PixelRect place;  ///< where it lies in its level
  int32_t bytes = 3;  ///< a pixel's
  std::unique_ptr<uint8_t[]> pixels;

  explicit Image(PixelRect p = {}, int32_t pixelBytes = 3)
      : place(p), bytes(pixelBytes),
        pixels(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(p.Area()) * pixelBytes)) {}
  uint8_t* data() { return pixels.get(); }
  const uint8_t* data() const { return pixels.get(); }
  size_t RowBytes() const { return static_cast<size_t>(place.width) * bytes; }
  uint8_t* At(int32_t x, int32_t y) {
    return data() + (static_cast<size_t>(y - place.y) * place.width + (x - place.x)) * bytes;
  }
  const uint8_t* At(int32_t x, int32_t y) const {
    return data() + (static_cast<size_t>(y - place.y) * place.width + (x - place.x)) * bytes;
  }
  /// Copies the pixels of from (of the same kind) that lie in this image.
  void Paste(const Image& from) {
    const size_t rowBytes = from.RowBytes();
    for (int32_t y = 0; y < from.place.height; ++y) {
      memcpy(At(from.place.x, from.place.y + y), from.data() + y * rowBytes, rowBytes);
    }
  }
  /// Copies this image's pixels out of from, which holds them all.
  void CopyFrom(const Image& from) {
    const size_t rowBytes = RowBytes();
    for (int32_t y = 0; y < place.height; ++y) {
      memcpy(data() + y * rowBytes, from.At(place.x, place.y + y), rowBytes);
    }
  }
};

/// The most pixels a piece of a border strip renders or halves at once.
constexpr int64_t kMostPiecePixels = int64_t{1} << 16;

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
        top_(pyramid_.TopLevel()), split_(SplitLevelOf(pyramid_)),
        lossless_(TileFormatRowOf(poster.format).lossless),
        indices_(!colours.rgb() && poster.format == TileFormat::kPng),
        gatherAbove_(!poster.shard && split_ > 0 && poster.tileSize % 2 == 0) {}

  PosterTilesResult Build() {
    if (!MakeFolders()) return result_;
    const std::vector<int64_t> subtrees = SubtreesToBuild();
    const int32_t columns = pyramid_.Level(split_).columns;
    if (gatherAbove_) {
      const PyramidLevel above = pyramid_.Level(split_ - 1);
      above_ = Image(PixelRect{0, 0, above.width, above.height});
      built_.assign(static_cast<size_t>(columns) * pyramid_.Level(split_).rows, false);
      for (const int64_t i : subtrees) built_[static_cast<size_t>(i)] = true;
    }
    OnThreads(static_cast<int64_t>(subtrees.size()), [&](int64_t i) {
      Subtree(split_, static_cast<int32_t>(subtrees[i] % columns), static_cast<int32_t>(subtrees[i] / columns));
    });
    // A shard builds them too once it sees every subtree whole, so the last
    // shard to finish leaves the whole pyramid; a run without a shard makes
    // any subtree still missing first.
    if (!failed_ && !Whole(0, 0, 0) && (!poster_.shard || EverySubtreeWhole())) BuildLevelsAbove();
    if (!failed_) result_.written = written_;
    return result_;
  }

 private:
  /// The subtrees of the split level this run takes that are not whole yet.
  std::vector<int64_t> SubtreesToBuild() {
    const PyramidLevel split = pyramid_.Level(split_);
    std::vector<int64_t> subtrees;
    for (int64_t i = 0; i < static_cast<int64_t>(split.columns) * split.rows; ++i) {
      if (poster_.shard && !poster_.shard->Takes(i)) continue;
      if (Whole(split_, static_cast<int32_t>(i % split.columns), static_cast<int32_t>(i / split.columns))) {
        ++result_.subtreesFound;
      } else {
        subtrees.push_back(i);
      }
    }
    return subtrees;
  }

  /// Runs job(0) to job(count - 1) on the render threads, each taking the
  /// next number, until one fails.
  template <typename Job>
  void OnThreads(int64_t count, const Job& job) {
    std::atomic<int64_t> next{0};
    const auto work = [&] {
      for (int64_t i = next++; i < count && !failed_; i = next++) job(i);
    };
    std::vector<std::thread> helpers;
    const int64_t threads = std::min<int64_t>(RenderThreadCount(poster_.threads), count);
    for (int64_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
  }

  /// Whether a tile's file is there as a regular file: its subtree is whole.
  /// Whether every subtree of the split level, this run's or not, is whole.
  bool EverySubtreeWhole() const {
    const PyramidLevel split = pyramid_.Level(split_);
    for (int32_t row = 0; row < split.rows; ++row) {
      for (int32_t column = 0; column < split.columns; ++column) {
        if (!Whole(split_, column, row)) return false;
      }
    }
    return true;
  }

  bool Whole(int32_t level, int32_t column, int32_t row) const {
    return WholeOutputAt(TilePathOf(poster_, level, column, row));
  }

  /// The levels above the split level, each whole in memory, halved from
  /// the one below; a level's tiles are all written before the next's.
  void BuildLevelsAbove() {
    if (split_ == 0) return;
    Image level = LevelAboveSplit();
    for (int32_t l = split_ - 1; l >= 0 && !failed_; --l) {
      const PyramidLevel tiles = pyramid_.Level(l);
      if (l < split_ - 1) level = Halved(level, PixelRect{0, 0, tiles.width, tiles.height});
      OnThreads(static_cast<int64_t>(tiles.columns) * tiles.rows, [&](int64_t i) {
        const int32_t column = static_cast<int32_t>(i % tiles.columns), row = static_cast<int32_t>(i / tiles.columns);
        Image tile(pyramid_.WithOverlap(l, column, row));
        tile.CopyFrom(level);
        WriteRgbTile(l, column, row, tile);
      });
    }
  }

  /// The level above the split level, halved from the split level's cores
  /// read back a row of tiles at a time. Rows are halved in pairs; a row
  /// left over (the tile size may be odd) waits for the next row of tiles.
  Image LevelAboveSplit() {
    if (gatherAbove_) return GatheredLevelAboveSplit();
    const PyramidLevel split = pyramid_.Level(split_), aboveSize = pyramid_.Level(split_ - 1);
    Image above(PixelRect{0, 0, aboveSize.width, aboveSize.height});
    const size_t rowBytes = static_cast<size_t>(split.width) * 3;
    std::vector<uint8_t> band;  // rows of the split level from y = 2 x made
    int32_t made = 0;           // rows of the level above
    for (int32_t row = 0; row < split.rows && !failed_; ++row) {
      Image cores(PixelRect{0, row * poster_.tileSize, split.width, pyramid_.Core(split_, 0, row).height});
      OnThreads(split.columns, [&](int64_t column) {
        if (std::optional<Image> core = ReadCore(static_cast<int32_t>(column), row)) cores.Paste(*core);
      });
      band.insert(band.end(), cores.data(), cores.data() + cores.RowBytes() * cores.place.height);
      const int32_t bandRows = static_cast<int32_t>(band.size() / rowBytes);
      const int32_t halving = row + 1 == split.rows ? bandRows : bandRows & ~1;
      if (halving == 0) continue;
      HalveInLinearLight(band.data(), split.width, halving, rowBytes, above.At(0, made), light_);
      made += (halving + 1) / 2;
      band.erase(band.begin(), band.begin() + static_cast<ptrdiff_t>(halving * rowBytes));
    }
    return above;
  }

  /// The level above the split level from the split level's cores halved
  /// as they were built, and from those read back of subtrees found whole.
  Image GatheredLevelAboveSplit() {
    const int32_t columns = pyramid_.Level(split_).columns;
    std::vector<int64_t> found;
    for (size_t i = 0; i < built_.size(); ++i) {
      if (!built_[i]) found.push_back(static_cast<int64_t>(i));
    }
    OnThreads(static_cast<int64_t>(found.size()), [&](int64_t i) {
      const int32_t column = static_cast<int32_t>(found[i] % columns),
                    row = static_cast<int32_t>(found[i] / columns);
      if (std::optional<Image> core = ReadCore(column, row)) HalveIntoAbove(*core);
    });
    return std::move(above_);
  }

  /// Halves a core of the split level into its place in the level above.
  /// With an even tile size every core starts on an even pixel, so its
  /// blocks are the whole level's.
  void HalveIntoAbove(const Image& core) {
    const PixelRect& c = core.place;
    above_.Paste(Halved(core, PixelRect{c.x / 2, c.y / 2, (c.width + 1) / 2, (c.height + 1) / 2}));
  }

  /// The core of a tile of the split level, read back from its file.
  std::optional<Image> ReadCore(int32_t column, int32_t row) {
    const PixelRect core = pyramid_.Core(split_, column, row);
    const PixelRect file = lossless_ ? pyramid_.WithOverlap(split_, column, row) : core;
    const std::string path = lossless_ ? TilePathOf(poster_, split_, column, row) : CorePathOf(column, row);
    std::optional<std::vector<uint8_t>> pixels = ReadPngRgb(path, file.width, file.height);
    if (!pixels) {
      Fail("could not read " + path + " back");
      return std::nullopt;
    }
    Image whole(file);
    memcpy(whole.data(), pixels->data(), pixels->size());
    Image coreImage(core);
    coreImage.CopyFrom(whole);
    return coreImage;
  }

  std::string CorePathOf(int32_t column, int32_t row) const {
    return CoreFolderOf(poster_) + "/" + std::to_string(column) + "_" + std::to_string(row) + ".png";
  }

  bool MakeFolders() {
    std::vector<std::string> folders{TileFolderOf(poster_)};
    for (int32_t l = 0; l <= top_; ++l) folders.push_back(TileFolderOf(poster_) + "/" + std::to_string(l));
    if (!lossless_) folders.push_back(CoreFolderOf(poster_));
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
    if (!failed_) result_ = PosterTilesResult{false, why, written_, result_.subtreesFound};
    failed_ = true;
  }

  /// The child rectangle at level + 1 that rect at level halves from.
  PixelRect Doubled(int32_t level, const PixelRect& rect) const {
    const PyramidLevel below = pyramid_.Level(level + 1);
    const int32_t x = rect.x * 2, y = rect.y * 2;
    return PixelRect{x, y, std::min(rect.width * 2, below.width - x), std::min(rect.height * 2, below.height - y)};
  }

  Image Halved(const Image& from, const PixelRect& place) const {
    Image to(place);
    if (from.bytes == 1) {
      HalveIndicesInLinearLight(from.data(), from.place.width, from.place.height, from.RowBytes(), to.data(),
                                indexLight_, light_);
    } else {
      HalveInLinearLight(from.data(), from.place.width, from.place.height, from.RowBytes(), to.data(),
                         light_);
    }
    return to;
  }

  /// Any rectangle of a level, computed again from renders of the top.
  Image Region(int32_t level, const PixelRect& rect) const {
    Image image(rect, PixelBytesOf(level));
    if (level == top_) {
      colours_.RenderRectangle(rect.x, rect.y, rect.width, rect.height, image.bytes == 3, image.data());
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

  /// A pixel's bytes in the images of a level: palette indices at the top
  /// of a palette picture in PNG tiles (written so, and halved through
  /// the palette's lights), else red, green and blue.
  int32_t PixelBytesOf(int32_t level) const { return level == top_ && indices_ ? 1 : 3; }

  /// Writes the tiles of the subtree under a tile (its own last, so that
  /// its file means the subtree is whole) and returns the tile's core.
  Image Subtree(int32_t level, int32_t column, int32_t row) {
    if (level == top_) return TopTile(column, row);
    const PixelRect core = pyramid_.Core(level, column, row);
    Image children(Doubled(level, core), PixelBytesOf(level + 1));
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
    if (level == split_) KeepCore(column, row, coreImage);
    if (level == split_ && gatherAbove_) HalveIntoAbove(coreImage);
    WriteRgbTile(level, column, row, tile);
    return coreImage;
  }

  /// A tile of the top level, rendered as it is stored, and its core.
  Image TopTile(int32_t column, int32_t row) {
    const PixelRect place = pyramid_.WithOverlap(top_, column, row);
    Image whole(place, PixelBytesOf(top_));
    const bool indices = whole.bytes == 1;
    colours_.RenderRectangle(place.x, place.y, place.width, place.height, !indices, whole.data());
    Image coreImage(pyramid_.Core(top_, column, row), whole.bytes);
    coreImage.CopyFrom(whole);
    if (split_ == top_) KeepCore(column, row, coreImage);
    if (split_ == top_ && gatherAbove_) HalveIntoAbove(coreImage);
    WriteTile(top_, column, row,
              TilePixels{place.width, place.height, whole.data(), indices ? &colours_.palette() : nullptr});
    return coreImage;
  }

  /// Beside a lossy tile of the split level, its core as a PNG, written
  /// before the tile, whose file says the subtree is whole.
  void KeepCore(int32_t column, int32_t row, const Image& core) {
    if (lossless_ || failed_) return;
    const std::string path = CorePathOf(column, row);
    const TilePixels pixels{core.place.width, core.place.height, core.data(), nullptr};
    if (const int error = WriteTileFile(path, TileFormat::kPng, pixels); error != 0)
      Fail("could not write " + path + " - " + WriteErrorText(error));
  }

  void WriteRgbTile(int32_t level, int32_t column, int32_t row, const Image& tile) {
    WriteTile(level, column, row, TilePixels{tile.place.width, tile.place.height, tile.data(), nullptr});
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
  const bool lossless_;
  const bool indices_;  ///< the top level's tiles are palette indices
  /// The levels above the split level will be built in this run, and the
  /// split level's cores can be halved into the level above as they are
  /// made (their blocks are the whole level's), instead of read back.
  const bool gatherAbove_;
  Image above_;              ///< with gatherAbove_: the level above the split level
  std::vector<bool> built_;  ///< with gatherAbove_: the split level's subtrees built in this run
  const LightTable light_ = LinearLightTable();  ///< made once: halving comes in many small pieces
  const IndexLight indexLight_ = IndexLightOf(colours_.palette(), light_);
  std::atomic<bool> failed_{false};
  std::atomic<int64_t> written_{0};
  std::mutex errorLock_;
  PosterTilesResult result_;
};

}  // namespace

std::string TileFolderOf(const PosterTiles& poster) { return poster.folder + "/" + poster.name + "_files"; }

std::string CoreFolderOf(const PosterTiles& poster) { return TileFolderOf(poster) + "/.cores"; }

int32_t SplitLevelOf(const TilePyramid& pyramid) {
  for (int32_t l = pyramid.RootLevel(); l < pyramid.TopLevel(); ++l) {
    const PyramidLevel level = pyramid.Level(l);
    if (static_cast<int64_t>(level.columns) * level.rows >= kSplitSubtrees) return l;
  }
  return pyramid.TopLevel();
}

std::string TilePathOf(const PosterTiles& poster, int32_t level, int32_t column, int32_t row) {
  return TileFolderOf(poster) + "/" + std::to_string(level) + "/" + std::to_string(column) + "_" +
         std::to_string(row) + "." + TileFormatRowOf(poster.format).name;
}

PosterTilesResult WritePosterTiles(const PictureColours& colours, const PosterTiles& poster) {
  PyramidBuilder builder(colours, poster);
  return builder.Build();
}
