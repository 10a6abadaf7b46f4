// How much there is to look at in a picture, from its escape counts alone: a
// score from 0 (one flat colour, or nothing but noise) towards 100, built a
// row at a time as the picture is rendered, so that a random run can rank or
// drop its finds without a second look at them.
//
// The score measures the length of the picture's band edges: places where
// two neighbouring pixels (across or down) differ in count by 1 to 4. Those
// are the edges of the colour bands that a slowly escaping region draws; a
// flat background has none, and the noise of a chaotic region jumps by more.
// The length is counted in pixel edges and divided by the side of a square
// of the picture's area, so that a band edge straight across a picture of
// any size counts about 1:
//
//   L = (pairs differing by 1 to 4) / sqrt(width x height)
//   score = 100 x (1 - exp(-L / 32))
//
// The scale 32 puts the plain finds of a random run (a blob in concentric
// background bands, L about 9) near 25 and the richest (L 50 and more) above
// 80. A smooth edge keeps its L at any size; a fractal one grows with the
// size, so scores compare best between pictures of one size.
//
// A picture is scored at its own size, one count a pixel, whatever its
// smoothing: a smoothed picture's n x n samples a pixel would count the
// band edges of an n times larger picture, and smoothing would raise its
// score. The count taken is that of the pixel's first sample, the very
// point the picture unsmoothed is rendered at.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/map/picture_rows.h"
#include "engine/map/quadratic_map.h"
#include "engine/picture/picture_text.h"

/// Counts differing by at most this much make a band edge; more is noise.
inline constexpr int kBandStep = 4;
/// L at which the score reaches 1 - 1/e of 100.
inline constexpr double kBandLengthScale = 32.0;

/// The score's text, as the Score chunk and --rank print it: two decimals.
std::string ScoreText(double score);

/// The order pictures are listed in (--rank, the gallery): the scored
/// first, best first, then those without a score; ties by path. True when
/// the picture at path scored score (none: it has no Score text) comes
/// before the one at otherPath.
bool ListedBefore(const std::optional<double>& score, const std::string& path,
                  const std::optional<double>& otherScore, const std::string& otherPath);

/// The score of a band edge length L.
double ScoreOfBandLength(double length);

/// Scores a picture whose rows of counts arrive one at a time from the top.
/// With a step n above 1 the rows are those of its sample grid, n x width
/// counts, n rows a pixel, and it takes the samples (n x column, n x row),
/// one a pixel. Memory is one row, whatever the height.
class PictureScorer {
 public:
  explicit PictureScorer(int32_t width, int32_t step = 1);
  /// A scorer of the rows text's picture is rendered in (RenderedGrid): a
  /// step of its smoothing.
  static PictureScorer Of(const PictureText& text);

  /// Takes the next rendered row's width x step counts.
  void AddRow(const uint8_t* counts);

  /// L of the rows taken so far.
  double BandLength() const;
  /// The score of the rows taken so far (0 before any).
  double Score() const { return ScoreOfBandLength(BandLength()); }

 private:
  /// Takes a row of the picture's own counts, one a pixel.
  void AddPixelRow(const uint8_t* counts);

  int32_t width_;
  int32_t step_;
  int64_t renderedRows_ = 0;  ///< rows of the grid handed over
  int64_t rows_ = 0;          ///< rows of the picture taken
  int64_t bandEdges_ = 0;
  std::vector<uint8_t> previous_;  ///< the row above the next one
  std::vector<uint8_t> taken_;     ///< with a step, the row's samples taken
};

/// Renders set over frame, one count a pixel, and scores it.
double ScoreOfRender(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine);

/// Called after each row of a picture scored again (rows from the top):
/// false stops it.
using ScoreRowDone = std::function<bool(int32_t row, int32_t height)>;

/// Renders again the counts of text's picture that PictureScorer::Of takes
/// while it is written, and no others (with smoothing, the sample grid's
/// samples one a pixel: a smoothed picture costs no more than one without),
/// and scores them; for pictures written before scores were. None when
/// rowDone stopped it.
std::optional<double> ScoreOfPicture(const PictureText& text, const RenderMachine& machine,
                                     const ScoreRowDone& rowDone = {});
