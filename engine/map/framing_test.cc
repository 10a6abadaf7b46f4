#include "engine/map/framing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/finds/engine.h"
#include "engine/finds/test_support.h"
#include "engine/map/letter_code.h"
#include "engine/picture/png_reader.h"

namespace {

CoefficientSet SetOf(const char* code) { return DecodeLetters(code, strlen(code)); }

/// The preview's slow pixels, each as the point at its centre.
std::vector<std::pair<double, double>> SlowPoints(const CoefficientSet& set, const PictureFrame& view) {
  const PictureFrame preview = PreviewOf(view);
  std::vector<uint8_t> counts;
  EXPECT_TRUE(
      RenderToMemory(set, preview, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kEscapeCounts, counts));
  const View place = View::Of(preview);
  std::vector<std::pair<double, double>> points;
  for (int32_t r = 0; r < preview.height; ++r)
    for (int32_t c = 0; c < preview.width; ++c)
      if (counts[static_cast<size_t>(r) * preview.width + c] >= kSlowCount)
        points.emplace_back((place.X(c) + place.X(c + 1)) / 2, (place.Y(r) + place.Y(r + 1)) / 2);
  return points;
}

TEST(PreviewOf, HasThePicturesBoundsAndAspectAtAFewPixels) {
  const PictureFrame view{-1, 2, 3, -4, 640, 480};
  const PictureFrame preview = PreviewOf(view);
  EXPECT_EQ(preview.width, 160);
  EXPECT_EQ(preview.height, 120);
  EXPECT_EQ(preview.left, -1);
  EXPECT_EQ(preview.bottom, -4);
  EXPECT_EQ(PreviewOf(PictureFrame{-5, 5, 5, -5, 300, 900}).height, 160);
  EXPECT_EQ(PreviewOf(PictureFrame{-5, 5, 5, -5, 300, 900}).width, 53);
  EXPECT_EQ(PreviewOf(PictureFrame{-5, 5, 5, -5, 20000, 1}).height, 1) << "never no pixels";
}

TEST(FramedView, FindsEachMapsSlowRegion) {
  // Where the slow region of each map lies in the default view, as its
  // 640 x 480 render shows it: the centre and the width of the frame. The
  // frame holds every slow pixel, at the picture's aspect.
  struct Case {
    const char* code;
    double centreX, centreY, width;
  };
  const Case cases[] = {
      {"UIESNULXLARA", 0.19, -0.17, 5.6},   // a leaf left of centre, a little low
      {"PILLSOYJAJTB", -0.06, 0.0, 4.0},    // a small knot about the origin
      {"NEPHIQPNFLCJ", 0.22, -0.42, 4.1},   // a flat band just below the origin
      {"PTIIXRELJCXO", 1.06, -0.96, 11.6},  // wider than the view: it fills it
      {"KJNXBNCBWHEQ", 0.81, 1.08, 12.5},   // runs off the view's top
  };
  const PictureFrame view;
  for (const Case& c : cases) {
    const CoefficientSet set = SetOf(c.code);
    const PictureFrame framed = FramedView(set, view, RenderMachine{});
    const double width = framed.right - framed.left, height = framed.top - framed.bottom;
    EXPECT_NEAR((framed.left + framed.right) / 2, c.centreX, 0.05 * c.width) << c.code;
    EXPECT_NEAR((framed.top + framed.bottom) / 2, c.centreY, 0.05 * c.width) << c.code;
    EXPECT_NEAR(width, c.width, 0.05 * c.width) << c.code;
    EXPECT_NEAR(width / height, 640.0 / 480.0, 0.005) << c.code << ": square pixels";
    EXPECT_EQ(framed.width, 640);
    EXPECT_EQ(framed.height, 480);
    const std::vector<std::pair<double, double>> slow = SlowPoints(set, view);
    ASSERT_FALSE(slow.empty()) << c.code;
    for (const auto& [x, y] : slow) {
      ASSERT_TRUE(x > framed.left && x < framed.right && y > framed.bottom && y < framed.top)
          << c.code << " leaves out " << x << "," << y;
    }
  }
}

TEST(FramedView, KeepsTheViewWhereThereIsNothingToFrame) {
  const PictureFrame view{-3, 4, 2, -1, 320, 200};
  // x' = 1.2 + 1.2 x*x, y' = 0: every point runs off within a few steps.
  const CoefficientSet fast = SetOf("YMYMMMMMMMMM");
  EXPECT_TRUE(SlowPoints(fast, view).empty());
  const PictureFrame kept = FramedView(fast, view, RenderMachine{});
  EXPECT_EQ(memcmp(&kept, &view, sizeof view), 0);
  // Bounds that place no pixels.
  const CoefficientSet slow = SetOf("UIESNULXLARA");
  for (const PictureFrame bad : {PictureFrame{-5, std::numeric_limits<double>::infinity(), 5, -5, 64, 48},
                                 PictureFrame{1, 1, 5, -5, 64, 48}, PictureFrame{-5, 5, 5, -5, 0, 48}}) {
    const PictureFrame same = FramedView(slow, bad, RenderMachine{});
    EXPECT_EQ(same.left, bad.left);
    EXPECT_EQ(same.right, bad.right);
    EXPECT_EQ(same.top, bad.top);
    EXPECT_EQ(same.bottom, bad.bottom);
  }
}

TEST(FramedView, FollowsThePicturesAspectAndTheViewsDirections) {
  const CoefficientSet set = SetOf("UIESNULXLARA");
  const PictureFrame tall = FramedView(set, PictureFrame{-5, 5, 5, -5, 300, 600}, RenderMachine{});
  EXPECT_NEAR((tall.right - tall.left) / (tall.top - tall.bottom), 0.5, 0.005);
  // A view turned about both axes frames the same place, turned.
  const PictureFrame turned = FramedView(set, PictureFrame{5, -5, -5, 5, 640, 480}, RenderMachine{});
  const PictureFrame upright = FramedView(set, PictureFrame{}, RenderMachine{});
  EXPECT_GT(turned.left, turned.right);
  EXPECT_LT(turned.top, turned.bottom);
  EXPECT_NEAR(turned.left, upright.right, 0.1);
  EXPECT_NEAR(turned.bottom, upright.top, 0.1);
  // Bounds are short decimals: what %g writes into an info file reads back.
  for (const double bound : {upright.left, upright.right, upright.top, upright.bottom}) {
    char text[32];
    snprintf(text, sizeof text, "%g", bound);
    EXPECT_EQ(std::stod(text), bound) << text;
  }
}

/// Runs of an engine whose pictures' texts are kept.
class FramedRunTest : public EngineTest {
 protected:
  FramedRunTest() {
    EngineHooks hooks = front.Hooks();
    hooks.PictureWritten = [this](const char* name, const PictureText& text) {
      names.push_back(name);
      texts.push_back(text);
    };
    run = std::make_unique<Engine>(hooks);
    run->settings.output = OutputKind::kPng;
    run->settings.writeInfo = true;
    run->settings.width = 160;
    run->settings.height = 120;
    run->settings.autoFrame = true;
  }

  /// The View text of the PNG called name.
  static std::string ViewText(const std::string& name) {
    FILE* in = fopen(name.c_str(), "rb");
    EXPECT_NE(in, nullptr) << name;
    if (in == nullptr) return {};
    const PngTextResult read = ReadPngText(in);
    fclose(in);
    for (const TextChunk& chunk : read.text)
      if (chunk.first == "View") return chunk.second;
    return {};
  }

  std::unique_ptr<Engine> run;
  std::vector<std::string> names;
  std::vector<PictureText> texts;
};

TEST_F(FramedRunTest, SpecificAndRandomPicturesShowTheirFramedViewAndSayIt) {
  run->settings.specificCode = "UIESNULXLARA";
  run->RunSpecific();
  run->settings.specificCode.clear();
  run->settings.countLimit = 2;
  run->SeedRandom(1);
  run->RunRandom();
  ASSERT_EQ(texts.size(), 3u);
  for (size_t i = 0; i < texts.size(); ++i) {
    const PictureText& t = texts[i];
    const PictureFrame expected = FramedView(t.set, PictureFrame{-5, 5, 5, -5, 160, 120}, RenderMachine{});
    EXPECT_EQ(t.frame.left, expected.left) << names[i];
    EXPECT_EQ(t.frame.right, expected.right) << names[i];
    EXPECT_EQ(t.frame.top, expected.top) << names[i];
    EXPECT_EQ(t.frame.bottom, expected.bottom) << names[i];
    EXPECT_NE(t.frame.left, -5) << names[i] << " is framed";
    // The file and the info file say the same view.
    char view[200];
    snprintf(view, sizeof view, "%.17g,%.17g,%.17g,%.17g", t.frame.left, t.frame.right, t.frame.top,
             t.frame.bottom);
    EXPECT_EQ(ViewText(names[i]), view);
    std::string info = names[i];
    info.replace(info.size() - 3, 3, "TXT");
    char bounds[200];
    snprintf(bounds, sizeof bounds, "Left = %g\nRight = %g\nTop = %g\nBottom = %g\n", t.frame.left,
             t.frame.right, t.frame.top, t.frame.bottom);
    EXPECT_NE(ReadFile(info).find(bounds), std::string::npos) << info;
  }
  // The run's own view is left as it was for the next picture.
  EXPECT_EQ(run->settings.left, -5);
  EXPECT_EQ(run->settings.top, 5);
}

}  // namespace
