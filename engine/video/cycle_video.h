// Colour-cycling videos: one view whose palette offset moves with time. The
// picture's escape counts (and, in a mode by sample, each sample's position)
// are rendered once; every frame is only recoloured from them, by a table of
// each count's colour at the frame's offset, or by each sample's position,
// through the very functions a picture is coloured by. So frame k is, byte
// for byte, the picture of that view at palette offset OffsetAt(k): the PNG
// ombrith writes with that --palette-offset, its palette entries as RGB.
//
// A fractional offset is coloured as such a picture colours it: between two
// palette entries, the fraction of the way, in every mode (cycle and
// histogram pictures become RGB then, as with --palette-offset 0.5). So the
// colours flow smoothly at any rate; a rate of whole entries a frame keeps
// every frame of cycle and histogram pictures in palette entries alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/colour/colouring.h"
#include "engine/colour/count_colours.h"
#include "engine/map/palette_entries.h"
#include "engine/map/picture_record.h"
#include "engine/map/picture_rows.h"

/// The most palette entries a second a cycle may move, either way: the
/// whole cycle of colours every frame at the highest frame rate. Beyond
/// that a frame would move past colours it has already shown.
double MostCycleRate();

/// A rate --cycle may have: finite, not 0, at most MostCycleRate() either way.
bool UsableCycleRate(double rate);

/// The palette offsets of a colour-cycling video's frames.
struct CycleFrames {
  double offset = 0;  ///< the picture's own offset: frame 0's
  double rate = 0;    ///< palette entries a second; below 0 the cycle runs back
  double fps = 0;     ///< frames a second
  int64_t count = 0;  ///< frames of the whole video
  /// With a loop, the whole periods of the palette the count frames go
  /// through; 0 without one.
  int64_t periods = 0;

  /// Frame k's palette offset, for any k from 0 (k = count included).
  /// Without a loop: offset + (k x rate) / fps, each operation rounded by
  /// itself. With one: offset + or - (120 x ((periods x k) mod count)) /
  /// count, so that the offset moves by periods whole cycles of 120 entries
  /// over count frames and frame count is frame 0 exactly.
  double OffsetAt(int64_t k) const;
};

/// The length of a loop: whole periods of the palette (120 entries, a
/// period lasting 120 / |rate| seconds).
struct CycleLoop {
  int64_t periods = 0;
  int64_t count = 0;  ///< frames
};

/// The loop nearest to seconds: periods = seconds x |rate| / 120 rounded to
/// the nearest whole number, halves up, and at least 1; count = that many
/// periods' seconds x fps rounded as every video's frame count is
/// (VideoFrameCount). None when the count is not a usable one.
std::optional<CycleLoop> CycleLoopOf(double seconds, double rate, double fps);

/// A picture rendered once and recoloured at any palette offset.
class CyclingPicture {
 public:
  /// Renders look.set over look.frame on machine (with look.smoothing's
  /// samples, a histogram's positions from them), to colour later with
  /// palette and look.colouring at any offset. cancel, when given, is
  /// polled between rows: turned true, it leaves the picture unfinished.
  /// Throws std::bad_alloc when it does not fit in memory.
  CyclingPicture(const PictureText& look, const Palette& palette, const RenderMachine& machine,
                 const std::atomic<bool>* cancel = nullptr);

  int32_t width() const { return look_.frame.width; }
  int32_t height() const { return look_.frame.height; }

  /// The picture at offset as RGB, 3 x width x height bytes, rows from the
  /// top: what a PNG of look at that offset stores, its palette indices
  /// given as their entries' colours. Recoloured on threads, each a band of
  /// rows, the same bytes whatever their number.
  void RgbAt(double offset, uint8_t* rgb) const;

  /// The picture look renders, at offset: a still of a frame is this
  /// picture written as a PNG, as every picture is.
  PictureText LookAt(double offset) const;

 private:
  void RecolourRows(const Colouring& colouring, int32_t first, int32_t end, uint8_t* rgb) const;
  void AverageRows(const CountColours& colours, int32_t first, int32_t end, uint8_t* rgb) const;

  PictureText look_;
  Palette palette_;
  int32_t threads_;
  int32_t n_;                      ///< samples a side of each pixel: 1, or the smoothing
  PictureFrame grid_;              ///< the rendered grid
  std::vector<uint8_t> counts_;    ///< the grid's counts, row by row
  std::vector<double> positions_;  ///< in a mode by sample, each sample's position
  CountPositions countPositions_;  ///< else each count's
  /// Smoothed and coloured by count: each output pixel's count when all its
  /// samples have it (above kStepCap as kStepCap), else kMixedSamples.
  std::vector<uint8_t> uniform_;
};
