#include "engine/picture/picture_score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/colour/coloured_rows.h"

namespace {

/// Pairs a block holds: a fixed count lets the compiler run the block on
/// whole vectors of counts, and its sum fits a byte.
constexpr int32_t kScoreBlock = 32;

/// 1 when counts a and b differ by 1 to kBandStep. Without branches (the
/// difference, shifted by kBandStep, wraps round in 8 bits: only 0 to 2 x
/// kBandStep are near; less an equal pair), in bytes, so that the compiler
/// runs a block on vectors of 16 counts or more; whole numbers only, so
/// nothing is reordered.
inline uint8_t BandEdgeBetween(uint8_t a, uint8_t b) {
  const auto shifted = static_cast<uint8_t>(a - b + kBandStep);
  return static_cast<uint8_t>((shifted <= 2 * kBandStep) - (a == b));
}

/// Pairs a[i], b[i] of n whose counts differ by 1 to kBandStep.
int64_t BandEdgesBetween(const uint8_t* a, const uint8_t* b, int32_t n) {
  int64_t edges = 0;
  int32_t i = 0;
  for (; i + kScoreBlock <= n; i += kScoreBlock) {
    uint8_t block = 0;  // at most kScoreBlock
    for (int32_t j = 0; j < kScoreBlock; ++j)
      block = static_cast<uint8_t>(block + BandEdgeBetween(a[i + j], b[i + j]));
    edges += block;
  }
  for (; i < n; ++i) edges += BandEdgeBetween(a[i], b[i]);
  return edges;
}

}  // namespace

std::string ScoreText(double score) {
  char text[32];
  snprintf(text, sizeof text, "%.2f", score);
  return text;
}

bool ListedBefore(const std::optional<double>& score, const std::string& path,
                  const std::optional<double>& otherScore, const std::string& otherPath) {
  if (score.has_value() != otherScore.has_value()) return score.has_value();
  if (score && *score != *otherScore) return *score > *otherScore;
  return path < otherPath;
}

double ScoreOfBandLength(double length) { return 100.0 * (1.0 - std::exp(-length / kBandLengthScale)); }

PictureScorer::PictureScorer(int32_t width, int32_t step)
    : width_(std::max(width, 0)),
      step_(std::max(step, 1)),
      previous_(static_cast<size_t>(width_)),
      taken_(step_ > 1 ? static_cast<size_t>(width_) : 0) {}

PictureScorer PictureScorer::Of(const PictureText& text) {
  return PictureScorer(text.frame.width, text.smoothing);
}

void PictureScorer::AddRow(const uint8_t* counts) {
  const bool taken = renderedRows_ % step_ == 0;
  ++renderedRows_;
  if (!taken) return;
  if (step_ == 1) {
    AddPixelRow(counts);
    return;
  }
  for (int32_t x = 0; x < width_; ++x) taken_[x] = counts[static_cast<size_t>(x) * step_];
  AddPixelRow(taken_.data());
}

void PictureScorer::AddPixelRow(const uint8_t* counts) {
  if (width_ > 0) bandEdges_ += BandEdgesBetween(counts, counts + 1, width_ - 1);
  if (rows_ > 0) bandEdges_ += BandEdgesBetween(previous_.data(), counts, width_);
  if (width_ > 0) memcpy(previous_.data(), counts, static_cast<size_t>(width_));
  ++rows_;
}

double PictureScorer::BandLength() const {
  if (rows_ == 0 || width_ == 0) return 0.0;
  return static_cast<double>(bandEdges_) / std::sqrt(static_cast<double>(rows_) * width_);
}

double ScoreOfRender(const CoefficientSet& set, const PictureFrame& frame, const RenderMachine& machine) {
  PictureScorer scorer(frame.width);
  ComputePictureRows(set, frame, machine, RowOrder::kTopFirst, [&](int32_t, const uint8_t* counts) {
    scorer.AddRow(counts);
    return true;
  });
  return scorer.Score();
}

std::optional<double> ScoreOfPicture(const PictureText& text, const RenderMachine& machine,
                                     const ScoreRowDone& rowDone) {
  // The grid's samples (n x column, n x row), rendered at the very points
  // the whole grid has them, are the counts the writer's scorer takes.
  PictureScorer scorer(text.frame.width);
  const int32_t step = std::max(text.smoothing, 1);
  const bool whole = ComputeSampleRows(text.set, RenderedGrid(text), machine, step, [&](int32_t row, const uint8_t* counts) {
    scorer.AddRow(counts);
    return !rowDone || rowDone(row, text.frame.height);
  });
  if (!whole) return std::nullopt;
  return scorer.Score();
}
