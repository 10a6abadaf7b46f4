// A picture rendered straight into a PNG: palette indices as the bitmap has
// them, or, smoothed, the mean colour of N x N samples per pixel.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "engine/colour/coloured_rows.h"
#include "engine/map/palette_entries.h"
#include "engine/map/picture_rows.h"
#include "engine/picture/picture_text.h"

/// Called after each output row is written (rows counted from the top);
/// false stops the picture.
using RowWritten = std::function<bool(int32_t row)>;

/// Renders text.set over text.frame into a PNG on out (open for writing)
/// with the given palette (recorded in its Palette text, whatever
/// text.palette holds), text.colouring and text.smoothing: 0 writes palette
/// indices, or RGB when the colouring blends palette entries; 1 to 8 writes
/// RGB, each pixel the mean in linear light of the colours of its smoothing
/// x smoothing samples of the picture rendered at that many times the size.
/// The pixels are ComputeColouredRows'; samplesRendered, when given, sees
/// every rendered row first. The rendered counts are scored
/// (engine/picture/picture_score) as they come, and the score is written as a Score
/// text after the pixels and into score, when given. Memory stays a few rows
/// whatever the height. True when the file is complete; false when a write
/// failed or rowWritten stopped it (the caller removes the file).
bool WritePngPicture(FILE* out, const PictureText& text, const Palette& palette, const RenderMachine& machine,
                     const RowWritten& rowWritten, const SamplesRendered& samplesRendered = {},
                     double* score = nullptr);
