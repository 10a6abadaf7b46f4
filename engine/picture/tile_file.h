// A poster's tile as a file of its own: a small PNG (palette or RGB) or a
// JPEG, written whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/map/palette_entries.h"

/// The kinds a tile can be, and the names --tile-format and a Deep Zoom
/// descriptor give them.
enum class TileFormat { kPng, kJpeg };

struct TileFormatRow {
  TileFormat format;
  const char* name;       ///< --tile-format's value, the files' extension and the descriptor's Format
  bool lossless;          ///< a tile read back gives the pixels written
};

inline constexpr TileFormatRow kTileFormats[] = {
    {TileFormat::kPng, "png", true},
    {TileFormat::kJpeg, "jpg", false},
};

const TileFormatRow& TileFormatRowOf(TileFormat format);
std::optional<TileFormat> TileFormatOfName(std::string_view name);

/// JPEG tiles' quality: sharp enough that the escape bands' edges do not
/// ring at the zoom they are seen at, a third of a PNG's bytes.
constexpr int kJpegTileQuality = 90;

/// The pixels of a tile: width x height, rows from the top, palette indices
/// (with palette) or 3 bytes a pixel, red, green, blue.
struct TilePixels {
  int32_t width = 0, height = 0;
  const uint8_t* pixels = nullptr;
  const Palette* palette = nullptr;  ///< set for palette indices
};

/// Writes tile to path as format (a JPEG takes RGB pixels only). 0 when it
/// is whole under its name; else the error number (OutputFile's), and path
/// is as it was.
int WriteTileFile(const std::string& path, TileFormat format, const TilePixels& tile);

/// The pixels of the PNG at path as RGB (palette colours looked up), 3
/// bytes a pixel, rows from the top; none when it is not a regular file, is
/// not a width x height PNG or does not read whole. For tiles read back.
std::optional<std::vector<uint8_t>> ReadPngRgb(const std::string& path, int32_t width, int32_t height);
