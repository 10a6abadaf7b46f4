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
};

/// How writing the tiles went.
struct PosterTilesResult {
  bool ok = true;
  std::string error;  ///< the first failure, one line without a line end
  int64_t written = 0;
};

/// DIR/NAME_files: the folder of a poster's levels.
std::string TileFolderOf(const PosterTiles& poster);
/// The file of one tile.
std::string TilePathOf(const PosterTiles& poster, int32_t level, int32_t column, int32_t row);

/// Writes every tile of colours' picture as poster says, creating
/// NAME_files and its level folders. A tile that cannot be written stops
/// the rest: the result says which and why.
PosterTilesResult WritePosterTiles(const PictureColours& colours, const PosterTiles& poster);
