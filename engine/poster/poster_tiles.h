// A poster as a Deep Zoom pyramid of tiles: the picture's own pixels at the
// top level, each level below the one above halved in linear light, every
// core of the machine at work and memory flat whatever the size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/colour/coloured_rows.h"
#include "engine/map/shard.h"
#include "engine/picture/tile_file.h"
#include "engine/poster/tile_pyramid.h"

/// Where and how a poster's tiles are written.
struct PosterTiles {
  std::string folder;  ///< DIR: the tiles go to DIR/NAME_files/LEVEL/COLUMN_ROW.EXT
  std::string name;    ///< NAME
  TileFormat format = TileFormat::kPng;
  int32_t tileSize = kDefaultTileSize;
  int32_t threads = 0;  ///< 0: one per processor
  /// Set: write only this shard's subtrees of the split level, and the
  /// levels above only when every subtree is then whole.
  std::optional<Shard> shard;
};

/// How writing the tiles went.
struct PosterTilesResult {
  bool ok = true;
  std::string error;  ///< the first failure, one line without a line end
  int64_t written = 0;
  int64_t subtreesFound = 0;  ///< subtrees whole on disk already, passed over
};

/// DIR/NAME_files: the folder of a poster's levels.
std::string TileFolderOf(const PosterTiles& poster);
/// The file of one tile.
std::string TilePathOf(const PosterTiles& poster, int32_t level, int32_t column, int32_t row);

/// The level whose tiles' subtrees are the units threads and shards take:
/// the lowest from the quadtree's root up with kSplitSubtrees tiles, else
/// the top. It depends on the picture's size and the tile size alone.
int32_t SplitLevelOf(const TilePyramid& pyramid);
/// Tiles the split level should have: work for a few hundred threads or
/// shards, while the level above it (held whole to build the levels above)
/// has fewer, under 50 MB of pixels for 254-pixel tiles.
constexpr int64_t kSplitSubtrees = 256;

/// A folder beside the levels for the split level's cores, kept losslessly
/// when the tiles are not: the levels above are built from them.
std::string CoreFolderOf(const PosterTiles& poster);

/// Writes every tile of colours' picture as poster says, creating
/// NAME_files and its level folders. A subtree of the split level whose
/// root tile is already a regular file is whole (its root is written last)
/// and is passed over, so a run tried again does only what is left. With a
/// shard, only its subtrees; without, the rest too. Then, once every subtree
/// is whole, the levels above the split level from the split level's cores
/// read back, unless level 0 (written last of all) is there already. A tile that cannot be written
/// stops the rest: the result says which and why.
PosterTilesResult WritePosterTiles(const PictureColours& colours, const PosterTiles& poster);
