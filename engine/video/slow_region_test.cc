#include "engine/video/slow_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/map/framing.h"
#include "engine/map/letter_code.h"

namespace {

const CoefficientSet kSlow = DecodeLetters("UIESNULXLARA", 12);
// x' = 1.2 + 1.2 x*x, y' = 0: every point runs off within a few steps.
const CoefficientSet kFast = DecodeLetters("YMYMMMMMMMMM", 12);
const ViewBounds kView{-5, 5, 3.75, -3.75};

TEST(SlowRegion, TheShareCountsThePreviewsSlowPixels) {
  const PictureFrame frame{-5, 5, 3.75, -3.75, 640, 480};
  const PictureFrame preview = PreviewOf(frame);
  std::vector<uint8_t> counts;
  RenderToMemory(kSlow, preview, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kEscapeCounts, counts);
  size_t slow = 0;
  for (const uint8_t c : counts) slow += c >= kSlowCount;
  ASSERT_GT(slow, 0u);
  EXPECT_EQ(SlowShare(kSlow, frame, RenderMachine{}), static_cast<double>(slow) / counts.size());
  EXPECT_EQ(SlowShare(kFast, frame, RenderMachine{}), 0);
}

TEST(SlowRegion, AMorphIntoAFlatMapIsToldEachSecondAndItsFlatStretchFound) {
  // Four seconds: slow, then the fast map from 2 s on (between 0 and 1 s the
  // spline already leans towards it).
  const MorphPath path({{0, kSlow, kView}, {1, kSlow, kView}, {2, kFast, kView}, {4, kFast, kView}}, false);
  const int64_t count = 41;  // 10 frames a second
  const std::vector<SlowSample> samples =
      SlowSharePerSecond(MorphFrameSource(path, 64, 48, count, false), count, 10, RenderMachine{});
  ASSERT_EQ(samples.size(), 5u);
  for (size_t s = 0; s < samples.size(); ++s) EXPECT_EQ(samples[s].second, static_cast<int64_t>(s));
  EXPECT_GT(samples[0].share, 0);
  EXPECT_GT(samples[1].share, 0);
  EXPECT_EQ(FlatStretches(samples), (std::vector<std::pair<int64_t, int64_t>>{{2, 4}}));
  EXPECT_EQ(FlatStretches({{0, 0}, {1, 0.5}, {2, 0}, {3, 0}, {4, 0.1}}),
            (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {2, 3}}));
}

TEST(SlowRegion, AFramedMorphsViewsPassThroughTheFramedViewsOfItsSamples) {
  const MorphPath path({{0, kSlow, kView}, {2.5, DecodeLetters("UIESNULXLBRA", 12), kView}}, false);
  const MorphPath views = FramedViewPath(path, 64, 48, RenderMachine{});
  ASSERT_EQ(views.Keyframes().size(), 4u);  // 0, 1, 2 and the end, 2.5
  EXPECT_EQ(views.Seconds(), path.Seconds());
  for (const Keyframe& k : views.Keyframes()) {
    const MorphFrame at = path.At(k.seconds);
    const PictureFrame framed =
        FramedView(at.set, PictureFrame{at.view.left, at.view.right, at.view.top, at.view.bottom, 64, 48}, {});
    EXPECT_NEAR((k.view.left + k.view.right) / 2, (framed.left + framed.right) / 2, 1e-9) << k.seconds;
    EXPECT_NEAR(k.view.right - k.view.left, framed.right - framed.left, 1e-2 * (framed.right - framed.left));
  }
  // The steered frames take their maps from the morph and their views from
  // the framed path, smoothly: no frame jumps by more than its neighbours.
  const FrameSource source = SteeredFrameSource(path, views, 64, 48, 26, false);
  EXPECT_EQ(memcmp(source(13).set.a, path.At(13.0 / 25 * 2.5).set.a, sizeof(CoefficientSet)), 0);
  double most = 0, total = 0;
  for (int64_t k = 1; k < 26; ++k) {
    const double step = std::fabs(source(k).frame.left - source(k - 1).frame.left);
    most = std::max(most, step);
    total += step;
  }
  EXPECT_LE(most, 4 * total / 25) << "a jump between two frames";
}

}  // namespace
