#include "engine/escape_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/escape.h"
#include "engine/letter_code.h"
#include "engine/test_support.h"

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
