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
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture_rows.h"
#include "engine/quadratic_map.h"

/// Counts differing by at most this much make a band edge; more is noise.
inline constexpr int kBandStep = 4;
/// L at which the score reaches 1 - 1/e of 100.
inline constexpr double kBandLengthScale = 32.0;

/// The score's text, as the Score chunk and --rank print it: two decimals.
std::string ScoreText(double score);

/// The score of a band edge length L.
double ScoreOfBandLength(double length);

/// Scores a picture whose rows of counts arrive one at a time from the top.
/// Memory is one row, whatever the height.
class PictureScorer {
 public:
  explicit PictureScorer(int32_t width);

  /// Takes the next row's width counts.
  void AddRow(const uint8_t* counts);

  /// L of the rows taken so far.
  double BandLength() const;
  /// The score of the rows taken so far (0 before any).
  double Score() const { return ScoreOfBandLength(BandLength()); }

 private:
  int32_t width_;
  int64_t rows_ = 0;
  int64_t bandEdges_ = 0;
  std::vector<uint8_t> previous_;  ///< the row above the next one
};

/// Renders set over grid and scores its counts, as WritePngPicture does
/// while it writes (its grid: RenderedGrid); for pictures written before
/// scores were.
double ScoreOfRender(const CoefficientSet& set, const PictureFrame& grid, const RenderMachine& machine);
