// --tiles: a poster as a Deep Zoom pyramid with the page that shows it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/finds/engine.h"
#include "engine/picture/tile_file.h"
#include "engine/poster/tile_pyramid.h"

/// The tile sizes --tile-size takes.
constexpr int32_t kLeastTileSize = 16;
constexpr int32_t kMostTileSize = 4096;

/// What --tiles and its options ask for.
struct TilesRequest {
  std::string folder;  ///< DIR; empty: no poster asked for
  int32_t tileSize = kDefaultTileSize;
  TileFormat format = TileFormat::kPng;
  bool othersGiven = false;  ///< --tile-size or --tile-format
};

/// Why the settings' poster cannot be made (one line), or empty.
std::string PosterProblem(const EngineSettings& s, const TilesRequest& tiles);

/// Writes the poster of the map the settings name into tiles.folder: the
/// tiles, NAME.dzi, index.html and the viewer. 0 when all is written, 1 when
/// a file could not be, 2 (one line on standard error, before rendering)
/// when the viewer's files are missing or the folder cannot be used.
int MakePoster(const EngineSettings& settings, const TilesRequest& tiles);
