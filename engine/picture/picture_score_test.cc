#include "engine/picture/picture_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/whole_number.h"
#include "engine/picture/picture_text.h"

namespace {

constexpr int32_t kSide = 64;

/// The score of a kSide x kSide picture whose count at (x, y) is count(x, y),
/// its rows handed over one at a time as the renderer does.
template <typename Count>
double ScoreOf(Count count) {
  PictureScorer scorer(kSide);
  std::vector<uint8_t> row(kSide);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) row[x] = static_cast<uint8_t>(count(x, y));
    scorer.AddRow(row.data());
  }
  return scorer.Score();
}

/// Distance from the picture's middle, in pixels.
double Radius(int32_t x, int32_t y) { return std::hypot(x - kSide / 2.0, y - kSide / 2.0); }

TEST(PictureScoreTest, FlatAndNoiseScoreNothingAndFinerBandsScoreMore) {
  const double flat = ScoreOf([](int32_t, int32_t) { return 7; });
  // Counts that jump by more than a band step everywhere: noise, no bands.
  const double noise = ScoreOf([](int32_t x, int32_t y) { return (x + y) % 2 == 0 ? 3 : 90; });
  const double wideBands =
      ScoreOf([](int32_t x, int32_t y) { return 1 + static_cast<int>(Radius(x, y) / 16); });
  const double fineBands =
      ScoreOf([](int32_t x, int32_t y) { return 1 + static_cast<int>(Radius(x, y) / 2); });
  // Fine bands with noise inside the middle, as a chaotic region draws it.
  const double bandsAndNoise = ScoreOf([](int32_t x, int32_t y) {
    return Radius(x, y) < 12 ? ((x * 7 + y * 13) % 2) * 100 : 1 + static_cast<int>(Radius(x, y) / 2);
  });
  EXPECT_EQ(flat, 0.0);
  EXPECT_EQ(noise, 0.0);
  EXPECT_GT(wideBands, 0.0);
  EXPECT_LT(wideBands, fineBands);
  EXPECT_LT(bandsAndNoise, fineBands);
  EXPECT_GT(bandsAndNoise, wideBands);
  EXPECT_LE(fineBands, 100.0);
}

TEST(PictureScoreTest, BandLengthIsEdgesPerSideOfTheArea) {
  // One vertical edge of steps of 1 down a 64 x 64 picture: 64 pixel edges,
  // the side of the area is 64: L = 1.
  PictureScorer scorer(kSide);
  std::vector<uint8_t> row(kSide, 5);
  std::fill(row.begin() + kSide / 2, row.end(), 6);
  for (int32_t y = 0; y < kSide; ++y) scorer.AddRow(row.data());
  EXPECT_DOUBLE_EQ(scorer.BandLength(), 1.0);
  EXPECT_DOUBLE_EQ(scorer.Score(), ScoreOfBandLength(1.0));
  // A step beyond a band's is noise; the edge between rows counts as well.
  PictureScorer rows(2);
  const uint8_t top[2] = {10, 10 + kBandStep + 1};
  const uint8_t bottom[2] = {10 + kBandStep, 10 + kBandStep + 1};
  rows.AddRow(top);
  rows.AddRow(bottom);
  EXPECT_DOUBLE_EQ(rows.BandLength(), 2.0 / 2.0);  // bottom's pair and the left column
  EXPECT_EQ(PictureScorer(3).Score(), 0.0);        // no rows yet
  EXPECT_EQ(ScoreText(62.346), "62.35");
  EXPECT_EQ(ScoreText(0), "0.00");
}

TEST(PictureScoreTest, WithAStepItTakesOneSampleAPixelAndScoresThePictureAtItsOwnSize) {
  // A picture's counts, and for each step the sample grid of a picture
  // smoothed step x step: its samples (step x column, step x row) are the
  // picture's counts, the others fine bands that would add band edges.
  const auto count = [](int32_t x, int32_t y) { return 1 + static_cast<int>(Radius(x, y) / 3); };
  PictureScorer pixels(kSide);
  std::vector<uint8_t> row(kSide);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) row[x] = static_cast<uint8_t>(count(x, y));
    pixels.AddRow(row.data());
  }
  ASSERT_GT(pixels.Score(), 0.0);
  for (int32_t step : {1, 2, 3, 8}) {
    PictureScorer grid(kSide, step);
    std::vector<uint8_t> samples(static_cast<size_t>(kSide) * step);
    for (int32_t y = 0; y < kSide * step; ++y) {
      for (int32_t x = 0; x < kSide * step; ++x) {
        const bool taken = x % step == 0 && y % step == 0;
        samples[x] = static_cast<uint8_t>(taken ? count(x / step, y / step) : (x + y) % 3);
      }
      grid.AddRow(samples.data());
    }
    EXPECT_EQ(grid.BandLength(), pixels.BandLength()) << step;
  }
}

/// Ranks 1..n of values, ties given the mean of their places.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<size_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    for (size_t k = i; k <= j; ++k) ranks[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
    i = j + 1;
  }
  return ranks;
}

double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
  const std::vector<double> ra = Ranks(a), rb = Ranks(b);
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (size_t i = 0; i < ra.size(); ++i) ma += ra[i] / n, mb += rb[i] / n;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < ra.size(); ++i) {
    sab += (ra[i] - ma) * (rb[i] - mb);
    saa += (ra[i] - ma) * (ra[i] - ma);
    sbb += (rb[i] - mb) * (rb[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

/// The correlation measured on the panel when the score was chosen, less a
/// margin for a change that moves a few finds by a rank or two.
constexpr double kLeastPanelCorrelation = 0.808 - 0.03;

TEST(PictureScoreTest, PanelScoresAreFrozenAndFollowTheEye) {
  // testdata/score_panel.tsv: finds of random runs (seeds 11, 12 and 13),
  // each judged dull, fine or striking by eye before it was scored, with its
  // score as the formula gave it then.
  std::ifstream panel(TESTDATA_DIR "/score_panel.tsv");
  ASSERT_TRUE(panel) << "no score panel";
  std::vector<double> labels, scores;
  std::string line;
  while (std::getline(panel, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code, view, size, label, frozen;
    ASSERT_TRUE(std::getline(fields, code, '\t') && std::getline(fields, view, '\t') &&
                std::getline(fields, size, '\t') && std::getline(fields, label, '\t') &&
                std::getline(fields, frozen, '\t'))
        << line;
    const PictureTextResult read = ParsePictureChunks({{kMapKey, code}, {kViewKey, view}, {kSizeKey, size}});
    ASSERT_TRUE(read.text) << read.problem;
    const std::string score = ScoreText(ScoreOfRender(read.text->set, read.text->frame, RenderMachine{}));
    EXPECT_EQ(score, frozen) << code;
    ASSERT_TRUE(label == "dull" || label == "fine" || label == "striking") << label;
    labels.push_back(label == "dull" ? 0 : label == "fine" ? 1 : 2);
    scores.push_back(ParseDecimalNumber(score).value_or(-1));
  }
  ASSERT_GE(labels.size(), 60u);
  EXPECT_GT(Spearman(labels, scores), kLeastPanelCorrelation);
}

}  // namespace
