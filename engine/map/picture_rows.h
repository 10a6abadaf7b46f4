// The escape counts of a whole picture, row by row, computed on every core:
// handed to a writer bottom-up as a file needs them, or gathered in memory.
// Everything here takes what it needs as arguments, so a picture can be
// rendered on any thread while a run goes on on another.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/quadratic_map.h"
#include "engine/map/row_pipeline.h"
#include "engine/map/settings.h"
#include "engine/map/smooth_position.h"

/// How a render runs: which escape iteration (resolved here, so kAuto is
/// fine) and how many threads (0: one per processor).
struct RenderMachine {
  RenderKernel kernel = RenderKernel::kAuto;
  int32_t threads = 0;

  static RenderMachine Of(const EngineSettings& s) { return RenderMachine{s.renderKernel, s.renderThreads}; }
};

/// The order in which a picture's rows are wanted: a PNG and a picture on
/// screen start at the top, a bitmap at the bottom.
enum class RowOrder { kTopFirst, kBottomFirst };

/// Computes the escape counts of set over frame and hands each row to
/// deliver on the calling thread in order: from row height - 1 (the bottom)
/// up to row 0 (the top) for kBottomFirst, the other way for kTopFirst.
/// deliver gets the row's number in the picture (0 is the top). Returns false
/// when deliver stopped the picture. Throws std::bad_alloc when there is no
/// memory for a band.
bool ComputePictureRows(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
                        RowOrder order, const RowDeliver& deliver);
/// ComputePictureRows with each pixel's squared distance at its count
/// (EscapeOf) beside the counts: width doubles a row, for colourings that
/// need them. The other renders do not pay for them.
bool ComputePictureRowsWithDistances(const CoefficientSet& set, const PictureFrame& frame,
                                     const RenderMachine& machine, RowOrder order,
                                     const DistanceRowDeliver& deliver);
/// ComputePictureRowsWithDistances with each squared distance already made
/// the pixel's position (a colour mode's samplePosition), on the thread that
/// rendered it: deliver's third argument holds positions.
bool ComputeSamplePositionRows(const CoefficientSet& set, const PictureFrame& frame,
                               const RenderMachine& machine, RowOrder order, SamplePosition position,
                               const DistanceRowDeliver& deliver);
/// The counts of frame's samples, the pixels (c x step, r x step), computed
/// at the very points the whole frame has them: ceil(width / step) counts a
/// row, rows from the top, deliver getting the sample row's number. For
/// colourings that look over the whole picture before its first row is
/// written, at a fraction of its cost. A step below 1 is taken as 1.
bool ComputeSampleRows(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
                       int32_t step, const RowDeliver& deliver);
/// What each byte of a picture in memory holds: the escape count (0 to 128),
/// or the palette index that a bitmap stores (count mod 120).
enum class PixelValues { kEscapeCounts, kPaletteIndices };

/// Renders set over frame into pixels, width x height bytes, rows in order
/// (computed in that order too, so a picture shown as it fills fills from
/// its first row).
/// When cancel is given and turns true, the render stops soon after and
/// returns false, leaving the rows not yet rendered as they were.
bool RenderToMemory(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine,
                    RowOrder order, PixelValues values, std::vector<uint8_t>& pixels,
                    const std::atomic<bool>* cancel = nullptr);
