// The one path from escape counts to the pixels a picture stores, for every
// writer and window: palette indices when every colour is a palette entry,
// else RGB; with smoothing, the mean in linear light of each pixel's
// samples; in smooth colouring, each sample coloured by its own position.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/colour/count_colours.h"

#include "engine/map/palette_entries.h"
#include "engine/map/picture_record.h"
#include "engine/map/picture_rows.h"

/// Called with each rendered row (with smoothing, each sample row) from the
/// top: its escape counts and, in smooth colouring, each sample's position
/// (null otherwise). False stops the picture.
using SamplesRendered = std::function<bool(int32_t row, const uint8_t* counts, const double* positions)>;

/// Called with each stored row from the top: width palette indices, or
/// 3 x width bytes of red, green, blue when StoredAsRgb. False stops the
/// picture.
using ColouredRowDeliver = std::function<bool(int32_t row, const uint8_t* pixels)>;

/// True when text's picture is stored as RGB: smoothed, or in colours that
/// blend palette entries.
bool StoredAsRgb(const PictureText& text);

/// The grid a picture of text is rendered on: its frame, or with smoothing
/// the frame at smoothing times the width and the height.
PictureFrame RenderedGrid(const PictureText& text);

/// Renders text.set over text.frame on machine and hands each stored row to
/// deliver, coloured by text.colouring with palette and smoothed by
/// text.smoothing (0 or 1 to 8). samplesRendered, when given, sees every
/// rendered row first. A histogram looks over the grid's samples before the
/// first row. Memory stays a few rows whatever the height. False when a
/// callback stopped the picture. Throws std::bad_alloc when rows do not fit.
bool ComputeColouredRows(const PictureText& text, const Palette& palette, const RenderMachine& machine,
                         const ColouredRowDeliver& deliver, const SamplesRendered& samplesRendered = {});

/// What colouring a picture finds once, before its first pixel: each count's
/// index and colour (a histogram's from the whole grid), the palette's
/// cycle. Then any rectangle of the picture can be rendered by itself, on
/// any thread, with the very pixels ComputeColouredRows stores there.
class PictureColours {
 public:
  /// Looks over the grid's samples on machine when text's colouring is a
  /// histogram. Throws std::bad_alloc when rows do not fit.
  PictureColours(const PictureText& text, const Palette& palette, const RenderMachine& machine);

  /// True when the stored pixels are RGB, else palette indices (StoredAsRgb).
  bool rgb() const { return rgb_; }
  const PictureText& text() const { return text_; }
  const Palette& palette() const { return palette_; }
  /// The grid rendered: the frame, with smoothing n times as fine.
  const PictureFrame& grid() const { return grid_; }

  /// Renders the picture's pixels x..x + width - 1 of rows y..y + height - 1
  /// on the calling thread into out, rows width apart: indices, or 3 bytes a
  /// pixel when rgb() or asRgb (the palette entries' colours).
  void RenderRectangle(int32_t x, int32_t y, int32_t width, int32_t height, bool asRgb, uint8_t* out) const;

 private:
  friend class RowColourer;
  PictureText text_;
  Palette palette_;
  PictureFrame grid_;
  RenderKernel kernel_;
  bool rgb_;
  CountColours colours_;
  CycleColours cycle_;
};
