// The one path from escape counts to the pixels a picture stores, for every
// writer and window: palette indices when every colour is a palette entry,
// else RGB; with smoothing, the mean in linear light of each pixel's
// samples; in smooth colouring, each sample coloured by its own position.
#pragma once

#include <cstdint>
#include <functional>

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
