// A PNG file written row by row: 8-bit palette or 24-bit RGB, with text
// chunks before the pixels (and those known only at the end after them), so
// that memory does not grow with the height.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/map/palette_entries.h"
#include "engine/picture/picture_text.h"

class PngWriter {
 public:
  /// Palette pictures take a palette (as the bitmap stores it); RGB ones
  /// none.
  enum class Pixels { kPaletteIndices, kRgb };
  /// How zlib packs the pixels: a picture is one long stream; a poster's
  /// tiles are many small ones, written again for every level.
  enum class Packing { kPicture, kTile };

  /// Starts a width x height PNG on out (open for writing, at its start):
  /// header, palette when kPaletteIndices, the text chunks (tEXt for ASCII,
  /// iTXt for other UTF-8 text). Check ok().
  PngWriter(FILE* out, int32_t width, int32_t height, Pixels pixels, const Palette& palette,
            const std::vector<TextChunk>& text, Packing packing = Packing::kPicture);
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  /// Writes the next row, top first: width indices or 3 x width bytes of red,
  /// green and blue. False once anything failed.
  bool WriteRow(const uint8_t* row);
  /// Ends the file after the last row, with text chunks known only then
  /// (as the header's texts are written) after the pixels. False once
  /// anything failed.
  bool Finish(const std::vector<TextChunk>& trailing = {});
  bool ok() const { return ok_; }

 private:
  struct Png;
  Png* png_;
  bool ok_ = true;
};
