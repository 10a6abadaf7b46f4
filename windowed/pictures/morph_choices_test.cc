// The morph "Animate Trail..." makes of the dialog's choices: the walk's
// keyframes evenly spaced over the length, each view fitted to the video's
// aspect as ombrith fits a keyframe file's, a loop lasting the length chosen
// and never eased, the frames those of the engine's path; choices no video
// can have are refused; the preview's morph is the same path, coarse.
#include "windowed/pictures/morph_choices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/map/letter_code.h"

namespace {

std::vector<WalkStop> Walk() {
  return {WalkStop{DecodeLetters("UIESNULXLARA", 12), PictureFrame{-1.5, 2.5, 1, -2, 640, 480}},
          WalkStop{DecodeLetters("UIESNULXLARB", 12), PictureFrame{-1.5, 2.5, 1, -2, 640, 480}},
          WalkStop{DecodeLetters("UIESNULXLBRA", 12), PictureFrame{0.5, 1.7, 0.4, -0.5, 300, 100}}};
}

PictureText Look() {
  PictureText look;
  look.colouring.mode = ColourMode::kSmooth;
  look.smoothing = 4;
  return look;
}

TEST(PlanMorphVideo, TheWalksKeyframesEvenlySpacedAndFittedToTheVideosAspect) {
  for (const bool loop : {false, true}) {
    MorphChoices choices;
    choices.video.width = 96;
    choices.video.height = 54;
    choices.video.seconds = 3;
    choices.video.fps = 10;
    choices.video.ease = true;
    choices.video.smoothing = 2;
    choices.loop = loop;
    const auto [video, problem] = PlanMorphVideo(Look(), Walk(), choices);
    ASSERT_TRUE(video) << problem;
    const std::vector<Keyframe> even = EvenlySpacedKeyframes(Walk(), 3, loop);
    ASSERT_EQ(video->keyframes.size(), even.size());
    for (size_t i = 0; i < even.size(); ++i) {
      EXPECT_EQ(video->keyframes[i].seconds, even[i].seconds);
      EXPECT_EQ(std::memcmp(video->keyframes[i].set.a, even[i].set.a, sizeof even[i].set.a), 0);
      EXPECT_EQ(video->keyframes[i].view, FitToAspect(even[i].view, ViewBounds{0, 96, 54, 0}).view);
    }
    EXPECT_EQ(video->count, 30);
    EXPECT_EQ(video->loop, loop);
    EXPECT_EQ(video->ease, !loop) << "a loop has no ends to ease";
    EXPECT_EQ(video->look.smoothing, 2);
    EXPECT_EQ(video->look.colouring.mode, ColourMode::kSmooth);
    // The path lasts the length chosen, a loop's closing step included, and
    // its frames are the engine's at the video's size.
    const MorphPath path(video->keyframes, loop, loop ? 3 : 0);
    EXPECT_EQ(path.Seconds(), 3);
    const FrameSource frames = MorphVideoFrames(*video);
    const FrameSource engine = MorphFrameSource(path, 96, 54, 30, !loop);
    for (const int64_t k : {0, 7, 29}) {
      const VideoFrame ours = frames(k), theirs = engine(k);
      EXPECT_EQ(std::memcmp(ours.set.a, theirs.set.a, sizeof ours.set.a), 0) << k;
      EXPECT_EQ(ours.frame.left, theirs.frame.left) << k;
      EXPECT_EQ(ours.frame.top, theirs.frame.top) << k;
      EXPECT_EQ(ours.frame.width, 96);
    }
  }
}

TEST(PlanMorphVideo, RefusesWhatNoVideoCanHave) {
  struct Case {
    const char* what;
    size_t stops;
    int32_t width;
    int32_t smoothing;
    double seconds;
    const char* said;
  };
  const Case cases[] = {
      {"one stop", 1, 64, 0, 1, "two"},
      {"an odd width", 3, 65, 0, 1, "even"},
      {"too smooth", 3, 64, kMostSmoothing + 1, 1, "Smoothing"},
      {"no frame", 3, 64, 0, 0.01, "frames"},
  };
  for (const Case& c : cases) {
    std::vector<WalkStop> stops = Walk();
    stops.resize(c.stops);
    MorphChoices choices;
    choices.video.width = c.width;
    choices.video.height = 48;
    choices.video.smoothing = c.smoothing;
    choices.video.seconds = c.seconds;
    choices.video.fps = 30;
    const auto [video, problem] = PlanMorphVideo(Look(), stops, choices);
    EXPECT_FALSE(video) << c.what;
    EXPECT_NE(problem.find(c.said), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(CoarseMorph, IsTheSamePathSmallUnsmoothedAtTheVideosAspect) {
  MorphChoices choices;  // 1280 x 720
  const auto [video, problem] = PlanMorphVideo(Look(), Walk(), choices);
  ASSERT_TRUE(video) << problem;
  const MorphVideo coarse = CoarseMorph(*video, 240);
  EXPECT_EQ(coarse.width, 240);
  EXPECT_EQ(coarse.height, 135);
  EXPECT_EQ(coarse.look.smoothing, 0);
  EXPECT_EQ(coarse.count, video->count);
  ASSERT_EQ(coarse.keyframes.size(), video->keyframes.size());
  for (size_t i = 0; i < coarse.keyframes.size(); ++i) {
    EXPECT_EQ(coarse.keyframes[i].seconds, video->keyframes[i].seconds);
    const ViewBounds& a = coarse.keyframes[i].view;
    const ViewBounds& b = video->keyframes[i].view;
    EXPECT_DOUBLE_EQ(a.left + a.right, b.left + b.right);
    EXPECT_DOUBLE_EQ(a.right - a.left, b.right - b.left);
  }
  // A video already small stays its size.
  EXPECT_EQ(CoarseMorph(*video, 4000).width, 1280);
}

}  // namespace
