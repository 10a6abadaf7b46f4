#include "engine/map/escape_dispatch.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/finds/test_support.h"
#include "engine/map/escape.h"
#include "engine/map/letter_code.h"

namespace {

/// A set of whole tenths, as the search draws them.
CoefficientSet RandomSet(std::mt19937& random) {
  CoefficientSet set;
  for (double& a : set.a) a = CoefficientOf(static_cast<int>(random() % 25) - 12);
  return set;
}

/// Start points that exercise every way a lane can stop or not stop: plain
/// views of the plane, points beyond the limit, a sum of exactly the limit,
/// infinities and NaNs (which never stop), huge and subnormal coordinates.
std::vector<double> OddStarts(std::mt19937& random, int32_t width) {
  const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1000.0,
                             -1000.0,
                             600.0,
                             1e300,
                             -1e-310,
                             0.0,
                             -0.0};
  std::vector<double> xs(static_cast<size_t>(width));
  std::uniform_real_distribution<double> plane(-3, 3);
  for (double& x : xs) x = random() % 4 == 0 ? specials[random() % std::size(specials)] : plane(random);
  return xs;
}

/// The escape rule written out apart from the engine's loop: the sum x*x +
/// y*y is tested at counts 0, 1, ... and the walk ends at the first sum at
/// or past the limit, or at count kStepCap whatever its sum; the count and
/// that sum are the answer.
Escape ReferenceEscape(const CoefficientSet& set, double x, double y) {
  for (int count = 0;; ++count) {
    const double sum = x * x + y * y;
    if (sum >= 1e6 || count == 128) return {count, sum};
    StepPoint(set, x, y);
  }
}

/// The same double bit for bit, or both NaN: which NaN an operation on NaNs
/// gives depends on the order of its operands, which a compiler may swap in
/// a product, and every NaN sum means the same to colouring.
testing::AssertionResult SameDistance(double kept, double expected) {
  if (std::bit_cast<uint64_t>(kept) == std::bit_cast<uint64_t>(expected)) return testing::AssertionSuccess();
  if (std::isnan(kept) && std::isnan(expected)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << std::hexfloat << kept << " instead of " << expected;
}

/// Runs kernel on one band with distances and checks every pixel against
/// the counts-only kernel and ReferenceEscape, and that nothing is written
/// past either output.
void ExpectCountsAndDistances(RenderKernel kernel, const CoefficientSet& set, const std::vector<double>& xs,
                              const std::vector<double>& ys, const std::string& what) {
  const int32_t width = static_cast<int32_t>(xs.size()), rows = static_cast<int32_t>(ys.size());
  const size_t pixels = xs.size() * ys.size();
  std::vector<uint8_t> countsAlone(pixels + 1, 0xEE), counts(pixels + 1, 0xEE);
  std::vector<double> distances(pixels + 1, -7.0);
  ComputeBand(kernel, set, xs.data(), width, ys.data(), rows, countsAlone.data());
  ComputeBand(kernel, set, xs.data(), width, ys.data(), rows, counts.data(), distances.data());
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t c = 0; c < width; ++c) {
      const size_t at = static_cast<size_t>(i) * width + c;
      const Escape expected = ReferenceEscape(set, xs[c], ys[i]);
      ASSERT_EQ(counts[at], countsAlone[at]) << what << " row " << i << " column " << c;
      ASSERT_EQ(counts[at], expected.count) << what << " row " << i << " column " << c;
      ASSERT_TRUE(SameDistance(distances[at], expected.squaredDistance))
          << what << " row " << i << " column " << c << " x " << xs[c] << " y " << ys[i] << " count "
          << expected.count;
    }
  }
  EXPECT_EQ(counts[pixels], 0xEE) << what << ": nothing written past the counts";
  EXPECT_EQ(distances[pixels], -7.0) << what << ": nothing written past the distances";
}

/// One test per kernel; a kernel the processor lacks is skipped, saying so.
class EachKernel : public testing::TestWithParam<RenderKernel> {
 protected:
  void SetUp() override { SKIP_UNLESS_SUPPORTED(GetParam()); }
};

}  // namespace

TEST_P(EachKernel, GivesTheScalarCountsOnRandomSetsAndStarts) {
  const RenderKernel kernel = GetParam();
  std::mt19937 random(20261216);
  const double specialYs[] = {0.0, 800.0, std::numeric_limits<double>::quiet_NaN(), 1.5, -0.7, 1e-320};
  for (int trial = 0; trial < 3000; ++trial) {
    const CoefficientSet set = RandomSet(random);
    const int32_t width = static_cast<int32_t>(random() % 70);  // below, at and past any lane count
    const int32_t rows = 1 + static_cast<int32_t>(random() % 4);
    const std::vector<double> xs = OddStarts(random, width);
    std::vector<double> ys(static_cast<size_t>(rows));
    for (double& y : ys) y = specialYs[random() % std::size(specialYs)];
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(rows);
    std::vector<uint8_t> fast(pixels + 1, 0xEE);
    ComputeBand(kernel, set, xs.data(), width, ys.data(), rows, fast.data());
    for (int32_t i = 0; i < rows; ++i) {
      for (int32_t c = 0; c < width; ++c) {
        ASSERT_EQ(fast[static_cast<size_t>(i) * width + c], EscapeCount(set, xs[c], ys[i]))
            << "trial " << trial << " row " << i << " column " << c << " x " << xs[c] << " y " << ys[i]
            << " code " << EncodeLetters(set).text;
      }
    }
    EXPECT_EQ(fast[pixels], 0xEE) << "nothing written past the band";
  }
}

TEST_P(EachKernel, GivesTheScalarCountsOverBandsOfAcceptedSets) {
  // Real pictures, unlike random sets, keep points finite for many steps
  // after they escape: a register that steps on after its last chunk must
  // never write again. Every width from below one register to several, and
  // bands from one row to the most a picture uses.
  struct Case {
    const char* code;
    PictureFrame frame;
  };
  const Case cases[] = {
      {"PTIIXRELJCXO", PictureFrame{-5, 5, 5, -5, 0, 0}},
      {"KJNXBNCBWHEQ", PictureFrame{-2.5, 1.5, 1.25, -1.75, 0, 0}},
      {"UIESNULXLARA", PictureFrame{-1.5, 2.5, 1, -2, 0, 0}},
      {"MVYTMEVFDWJN", PictureFrame{-0.3, 0.1, 0.25, -0.2, 0, 0}},
  };
  const RenderKernel kernel = GetParam();
  for (const Case& c : cases) {
    const CoefficientSet set = DecodeLetters(c.code, 12);
    for (const int32_t width : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 37, 64, 70}) {
      for (const int32_t rows : {1, 2, 5, 16}) {
        PictureFrame frame = c.frame;
        frame.width = width;
        frame.height = rows;
        const View view = View::Of(frame);
        std::vector<double> xs(static_cast<size_t>(width)), ys(static_cast<size_t>(rows));
        for (int32_t i = 0; i < width; ++i) xs[i] = view.X(i);
        for (int32_t i = 0; i < rows; ++i) ys[i] = view.Y(i);
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(rows);
        std::vector<uint8_t> fast(pixels + 1, 0xEE);
        ComputeBand(kernel, set, xs.data(), width, ys.data(), rows, fast.data());
        for (int32_t i = 0; i < rows; ++i)
          for (int32_t col = 0; col < width; ++col)
            ASSERT_EQ(fast[static_cast<size_t>(i) * width + col], EscapeCount(set, xs[col], ys[i]))
                << c.code << " " << width << " x " << rows << " row " << i << " column " << col;
        EXPECT_EQ(fast[pixels], 0xEE) << "nothing written past the band";
      }
    }
  }
}

TEST_P(EachKernel, StopsAtExactlyTheLimitAndRunsNaNToTheCap) {
  const RenderKernel kernel = GetParam();
  // YMYMMMMMMMMM maps x to 1.2 + 1.2 x*x and leaves y at 0.
  const CoefficientSet set = DecodeLetters("YMYMMMMMMMMM", 12);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double xs[] = {1000.0, nan, 999.9999999, 0.0, 1000.0, nan, 0.0, 1000.0, nan, 2000.0, 0.0};
  const int32_t width = static_cast<int32_t>(std::size(xs));
  uint8_t counts[std::size(xs)];
  const double y = 0.0;
  ComputeBand(kernel, set, xs, width, &y, 1, counts);
  for (int32_t c = 0; c < width; ++c) EXPECT_EQ(counts[c], EscapeCount(set, xs[c], 0.0)) << " column " << c;
  EXPECT_EQ(counts[0], 0) << "a sum of exactly the limit stops";
  EXPECT_EQ(counts[1], kStepCap) << "a NaN sum never stops";
}

TEST_P(EachKernel, KeepsTheSquaredDistanceAtEachCountOnPicturesAndOddStarts) {
  // Pictures of accepted sets (most points escape after a few steps, some
  // stay in), then random sets on odd starts: escapes at step 0, NaNs,
  // infinities, sums of exactly the limit.
  struct Case {
    const char* code;
    PictureFrame frame;
  };
  const Case pictures[] = {
      {"PTIIXRELJCXO", PictureFrame{-5, 5, 5, -5, 70, 16}},
      {"KJNXBNCBWHEQ", PictureFrame{-2.5, 1.5, 1.25, -1.75, 37, 5}},
      {"MVYTMEVFDWJN", PictureFrame{-0.3, 0.1, 0.25, -0.2, 17, 16}},
      {"UIESNULXLARA", PictureFrame{-1500, 2500, 1000, -2000, 9, 3}},  // mostly outside the disc
  };
  const RenderKernel kernel = GetParam();
  for (const Case& c : pictures) {
    const View view = View::Of(c.frame);
    std::vector<double> xs(static_cast<size_t>(c.frame.width)), ys(static_cast<size_t>(c.frame.height));
    for (int32_t i = 0; i < c.frame.width; ++i) xs[i] = view.X(i);
    for (int32_t i = 0; i < c.frame.height; ++i) ys[i] = view.Y(i);
    ExpectCountsAndDistances(kernel, DecodeLetters(c.code, 12), xs, ys, c.code);
  }
  std::mt19937 random(20261217);
  const double specialYs[] = {0.0, 1000.0, std::numeric_limits<double>::quiet_NaN(), 1.5, -0.7};
  for (int trial = 0; trial < 500; ++trial) {
    const CoefficientSet set = RandomSet(random);
    const std::vector<double> xs = OddStarts(random, static_cast<int32_t>(random() % 40));
    std::vector<double> ys(1 + random() % 3);
    for (double& y : ys) y = specialYs[random() % std::size(specialYs)];
    ExpectCountsAndDistances(kernel, set, xs, ys, "trial " + std::to_string(trial));
  }
}

TEST_P(EachKernel, KeepsTheLimitAtStepZeroTheEscapingSumAndTheInsidesLastSum) {
  const RenderKernel kernel = GetParam();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // YMYMMMMMMMMM maps x to 1.2 + 1.2 x*x and leaves y at 0; MMMMMMMMMMMM
  // sends every point to (0, 0), which never escapes.
  struct Case {
    const char* code;
    double x;
    int count;
    double squaredDistance;
  };
  const double a = CoefficientOf(12);
  const double once = a * 999.0 * 999.0 + a;  // 999 steps once to this x
  const Case cases[] = {
      {"YMYMMMMMMMMM", 1000.0, 0, 1e6},  // exactly the limit: stops before the first step
      {"YMYMMMMMMMMM", 3000.0, 0, 9e6},     {"YMYMMMMMMMMM", 999.0, 1, once * once},
      {"MMMMMMMMMMMM", 5.0, kStepCap, 0.0},  // the inside: the sum after the last step
      {"MMMMMMMMMMMM", 1000.0, 0, 1e6},
  };
  for (const Case& c : cases) {
    // Each start in every lane of a register and past the end of a row.
    for (const int32_t width : {1, 3, 8, 11}) {
      const std::vector<double> xs(static_cast<size_t>(width), c.x);
      std::vector<uint8_t> counts(xs.size());
      std::vector<double> distances(xs.size());
      const double y = 0.0;
      ComputeBand(kernel, DecodeLetters(c.code, 12), xs.data(), width, &y, 1, counts.data(),
                  distances.data());
      for (int32_t i = 0; i < width; ++i) {
        EXPECT_EQ(counts[i], c.count) << c.code << " x " << c.x << " lane " << i;
        EXPECT_EQ(distances[i], c.squaredDistance) << c.code << " x " << c.x << " lane " << i;
      }
    }
  }
  const double xs[] = {nan, 0.0};
  uint8_t counts[2];
  double distances[2];
  const double y = 0.0;
  ComputeBand(kernel, DecodeLetters("YMYMMMMMMMMM", 12), xs, 2, &y, 1, counts, distances);
  EXPECT_EQ(counts[0], kStepCap);
  EXPECT_TRUE(std::isnan(distances[0])) << "a NaN sum runs to the cap and is kept";
  EXPECT_GE(distances[1], 1e6) << "from 0 the point escapes and keeps its first sum past the limit";
}

TEST(ResolveKernel, AutoIsTheWidestSupportedAndNothingUnsupportedIsChosen) {
  const RenderKernel chosen = ResolveKernel(RenderKernel::kAuto);
  EXPECT_TRUE(KernelSupported(chosen));
  EXPECT_NE(chosen, RenderKernel::kScalar);
  if (KernelSupported(RenderKernel::kAvx512)) {
    EXPECT_EQ(chosen, RenderKernel::kAvx512);
  }
  for (RenderKernel kernel : kEveryKernel)
    EXPECT_TRUE(KernelSupported(ResolveKernel(kernel))) << KernelName(kernel);
  EXPECT_EQ(ResolveKernel(RenderKernel::kScalar), RenderKernel::kScalar);
}

INSTANTIATE_TEST_SUITE_P(ComputeBand, EachKernel, testing::ValuesIn(kEveryKernel),
                         [](const auto& info) { return std::string(KernelName(info.param)); });
