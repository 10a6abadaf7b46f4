// The video "Make Video..." makes of the dialog's choices: it starts at the
// picture's own view and ends at the view shown, both at the video's size
// and of one aspect, with the frames, rate, ease and smoothing chosen and the
// colouring shown; choices no video can have are refused.
#include "windowed/pictures/video_choices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "engine/map/letter_code.h"
#include "windowed/pictures/view_geometry.h"

namespace {

PictureText Look() {
  PictureText look;
  look.set = DecodeLetters("UIESNULXLARA", 12);
  look.frame = PictureFrame{-1.5, 2.5, 1, -2, 64, 48};
  look.smoothing = 4;
  look.colouring.mode = ColourMode::kSmooth;
  look.colouring.offset = 17;
  return look;
}

/// The view shown: a deeper view in a window of another size.
constexpr PictureFrame kShown{1.3, 2.1, 0.2, -0.4, 320, 240};

bool SameBounds(const PictureFrame& frame, const ViewBounds& view) {
  return frame.left == view.left && frame.right == view.right && frame.top == view.top &&
         frame.bottom == view.bottom;
}

TEST(PlanViewerVideo, StartsAtThePicturesOwnViewAndEndsAtTheViewShownAtTheVideosSize) {
  const PictureText look = Look();
  VideoChoices choices;
  choices.width = 64;
  choices.height = 48;
  choices.seconds = 1;
  choices.fps = 8;
  choices.ease = true;
  choices.smoothing = 2;
  const auto [video, problem] = PlanViewerVideo(look, look.frame, kShown, choices);
  ASSERT_TRUE(video) << problem;
  const ZoomFrames& frames = video->frames;
  EXPECT_EQ(frames.count, 8);
  EXPECT_EQ(frames.first, 0);
  EXPECT_EQ(frames.last, 7);
  EXPECT_TRUE(frames.ease);
  EXPECT_EQ(video->fps, 8);
  // The picture's own size: the first frame is the picture's own view.
  EXPECT_TRUE(SameBounds(look.frame, frames.start));
  const PictureFrame first = frames.FrameAt(0), last = frames.FrameAt(7);
  EXPECT_EQ(first.width, 64);
  EXPECT_EQ(first.height, 48);
  EXPECT_TRUE(SameBounds(first, frames.start));
  // The view shown, taken to 64 x 48 as the viewer resizes: same centre.
  EXPECT_TRUE(SameBounds(Resized(kShown, 64, 48), frames.end));
  EXPECT_TRUE(SameBounds(last, frames.end));
  EXPECT_EQ(last.width, 64);
  // Every frame coloured as shown, smoothed as chosen.
  EXPECT_EQ(video->look.smoothing, 2);
  EXPECT_EQ(video->look.colouring.mode, ColourMode::kSmooth);
  EXPECT_EQ(video->look.colouring.offset, 17);
  EXPECT_EQ(std::vector<double>(std::begin(video->look.set.a), std::end(video->look.set.a)),
            std::vector<double>(std::begin(look.set.a), std::end(look.set.a)));
}

TEST(PlanViewerVideo, AnotherAspectShowsThePicturesCentreUnstretchedAndTheEndOfTheSameAspect) {
  const PictureText look = Look();  // 4:3
  VideoChoices choices;             // 1280 x 720, 16:9
  const auto [video, problem] = PlanViewerVideo(look, look.frame, kShown, choices);
  ASSERT_TRUE(video) << problem;
  const ZoomFrames& frames = video->frames;
  EXPECT_EQ(frames.count, static_cast<int64_t>(kDefaultVideoSeconds * kDefaultVideoFps));
  const auto aspect = [](const ViewBounds& v) { return (v.top - v.bottom) / (v.right - v.left); };
  EXPECT_NEAR(aspect(frames.start), 720.0 / 1280.0, 1e-12);
  EXPECT_NEAR(aspect(frames.end), aspect(frames.start), 1e-12);
  EXPECT_DOUBLE_EQ((frames.start.left + frames.start.right) / 2, 0.5);
  EXPECT_DOUBLE_EQ((frames.end.top + frames.end.bottom) / 2, -0.1);
  // At least all of each view stays in the picture.
  EXPECT_LE(frames.start.left, -1.5);
  EXPECT_GE(frames.start.right, 2.5);
  EXPECT_LE(frames.end.left, 1.3);
  EXPECT_GE(frames.end.right, 2.1);
}

TEST(PlanViewerVideo, RefusesWhatNoVideoCanHave) {
  const PictureText look = Look();
  struct Case {
    const char* what;
    VideoChoices choices;
    PictureFrame shown;
    const char* said;
  };
  const auto with = [](auto change) {
    VideoChoices c;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"odd width", with([](VideoChoices& c) { c.width = 641; }), kShown, "even"},
      {"no width, lossless", with([](VideoChoices& c) { c.width = 0, c.quality = VideoQuality::kLossless; }),
       kShown, "1 or more"},
      {"no height", with([](VideoChoices& c) { c.height = 0; }), kShown, "even"},
      {"no frame", with([](VideoChoices& c) { c.seconds = 0.01, c.fps = 1; }), kShown, "frames"},
      {"too many frames", with([](VideoChoices& c) { c.seconds = 1e7, c.fps = 30; }), kShown, "frames"},
      {"too smooth", with([](VideoChoices& c) { c.smoothing = kMostSmoothing + 1; }), kShown, "Smoothing"},
      {"a view past doubles", VideoChoices{}, PictureFrame{1, std::nextafter(1.0, 2.0), 1, 0, 320, 240},
       "beyond"},
  };
  for (const Case& c : cases) {
    const auto [video, problem] = PlanViewerVideo(look, look.frame, c.shown, c.choices);
    EXPECT_FALSE(video) << c.what;
    EXPECT_NE(problem.find(c.said), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(PlanViewerVideo, OnlyWebVideosNeedAnEvenSizeAndTheQualityIsTheOneChosen) {
  const PictureText look = Look();
  for (const VideoQuality quality : {VideoQuality::kHigh, VideoQuality::kLossless}) {
    VideoChoices choices;
    choices.width = 641;
    choices.height = 361;
    choices.quality = quality;
    const auto [video, problem] = PlanViewerVideo(look, look.frame, kShown, choices);
    ASSERT_TRUE(video) << problem;
    EXPECT_EQ(video->quality, quality);
    EXPECT_EQ(video->frames.width, 641);
  }
}

}  // namespace
