// A walk in drovik as keyframes: the Neighbours window's trail gives each
// centre left and then the centre, a viewer's history each view in the order
// seen; the times are evenly spaced over the length (a loop's closing step
// one more), and the file saved is the one ombrith reads back to the very
// same keyframes, bit for bit, whatever the doubles.
#include "windowed/pictures/trail_keyframes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/map/letter_code.h"
#include "engine/picture/picture_text.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

bool SameSet(const CoefficientSet& a, const CoefficientSet& b) { return std::memcmp(a.a, b.a, sizeof a.a) == 0; }

/// The same keyframes to the bit: times, every coefficient and the view.
void ExpectSameKeyframes(const std::vector<Keyframe>& read, const std::vector<Keyframe>& written) {
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(std::memcmp(&read[i].seconds, &written[i].seconds, sizeof(double)), 0) << i;
    EXPECT_TRUE(SameSet(read[i].set, written[i].set)) << i;
    EXPECT_EQ(read[i].view, written[i].view) << i;
  }
}

/// A neighbours list walked three centres on from code: Go to the first
/// map listed, then the fifth, then the second.
NeighbourList Walked(const char* code) {
  NeighbourList list(DecodeLetters(code, 12), 1);
  for (const size_t index : {0, 4, 1}) EXPECT_TRUE(list.Go(index));
  return list;
}

/// Views no short decimal names: a thirds of widths, and a bound one ulp
/// off a round number.
const PictureFrame kOddView{-1.0 / 3, 2.0 / 3, std::nextafter(1.0, 2.0), -0.7, 320, 240};

TEST(TrailKeyframes, TheNeighboursTrailIsEachCentreLeftThenTheCentreAtOneView) {
  const NeighbourList list = Walked("UIESNULXLARA");
  const std::vector<WalkStop> stops = TrailStops(list, kOddView);
  ASSERT_EQ(stops.size(), 4u);
  EXPECT_EQ(ExactLetters(stops[0].set).value_or(""), "UIESNULXLARA");
  for (size_t i = 1; i < 3; ++i) EXPECT_EQ(ExactLetters(stops[i].set).value_or(""), list.Trail()[i]);
  EXPECT_TRUE(SameSet(stops[3].set, list.Centre()));
  for (const WalkStop& stop : stops) EXPECT_EQ(stop.frame.left, kOddView.left);
}

TEST(TrailKeyframes, TheTimesAreEvenlySpacedAndALoopsClosingStepIsOneMore) {
  const std::vector<WalkStop> stops = TrailStops(Walked("UIESNULXLARA"), kOddView);
  struct Case {
    double seconds;
    bool loop;
    std::vector<double> times;
  };
  const Case cases[] = {
      {9, false, {0, 3, 6, 9}},
      {8, true, {0, 2, 4, 6}},
      {1, false, {0, 1.0 * (1.0 / 3), 1.0 * (2.0 / 3), 1}},
  };
  for (const Case& c : cases) {
    const std::vector<Keyframe> keyframes = EvenlySpacedKeyframes(stops, c.seconds, c.loop);
    ASSERT_EQ(keyframes.size(), c.times.size());
    for (size_t i = 0; i < keyframes.size(); ++i) {
      EXPECT_EQ(keyframes[i].seconds, c.times[i]) << c.seconds << " " << c.loop << " " << i;
      EXPECT_TRUE(SameSet(keyframes[i].set, stops[i].set));
      EXPECT_EQ(keyframes[i].view, (ViewBounds{kOddView.left, kOddView.right, kOddView.top, kOddView.bottom}));
    }
  }
  EXPECT_TRUE(EvenlySpacedKeyframes({stops.front()}, 10, false).empty());
  EXPECT_TRUE(EvenlySpacedKeyframes({}, 10, true).empty());
}

TEST(TrailKeyframes, TheViewersHistoryIsEveryViewInTheOrderSeenOfItsOneMap) {
  // Coefficients that are no letters: a map from a picture of any numbers.
  CoefficientSet set = DecodeLetters("PTIIXRELJCXO", 12);
  set.a[2] = 0.1 + 0.2;
  set.a[7] = -1.0 / 7;
  ViewHistory history;
  const auto at = [](double left) { return PictureFrame{left, left + 0.5, 1, 0.5, 64, 32}; };
  for (int i = 0; i < 4; ++i) history.Leave(at(i), ViewHistory::Change::kRectangle, ViewHistory::Moment{i * 1000});
  // Back twice from view 4: 3 and 4 lie ahead, 2 is shown.
  const PictureFrame shown = *history.Back(*history.Back(at(4)));
  const std::vector<WalkStop> stops = HistoryStops(history, shown, set);
  ASSERT_EQ(stops.size(), 5u);
  for (size_t i = 0; i < stops.size(); ++i) {
    EXPECT_EQ(stops[i].frame.left, static_cast<double>(i)) << i;
    EXPECT_TRUE(SameSet(stops[i].set, set));
  }
}

class SavedKeyframes : public ScratchFolderTest {};

TEST_F(SavedKeyframes, AreTheFileOmbrithReadsBackToTheSameKeyframes) {
  CoefficientSet odd = DecodeLetters("PTIIXRELJCXO", 12);
  odd.a[2] = 0.1 + 0.2;
  odd.a[11] = std::nextafter(-0.9, 0.0);
  ViewHistory history;
  history.Leave(kOddView, ViewHistory::Change::kRectangle, ViewHistory::Moment{0});
  const PictureFrame deep{0.1 + 0.2, 0.3 + 1e-12, 1e-9, -1.0 / 3 * 1e-9, 640, 480};
  struct Case {
    const char* what;
    std::vector<WalkStop> stops;
    double seconds;
    bool loop;
  };
  const Case cases[] = {
      {"the neighbours' trail", TrailStops(Walked("UIESNULXLARA"), kOddView), 10, false},
      {"a loop of the trail", TrailStops(Walked("PTIIXRELJCXO"), kOddView), 7.3, true},
      {"a history of coefficients no letters name", HistoryStops(history, deep, odd), 1.0 / 3, false},
  };
  for (const Case& c : cases) {
    const std::vector<Keyframe> keyframes = EvenlySpacedKeyframes(c.stops, c.seconds, c.loop);
    const std::string path = folder_ + "/trail.txt";
    ASSERT_TRUE(SaveKeyframes(path, keyframes)) << c.what;
    const auto [read, problem] = ReadKeyframesFile(path);
    ASSERT_EQ(problem, "") << c.what;
    ExpectSameKeyframes(read, keyframes);
    // The text is the one KeyframesText writes, and it parses alike.
    const auto [parsed, parseProblem] = ParseKeyframes(KeyframesText(keyframes), "trail.txt");
    ASSERT_EQ(parseProblem, "") << c.what;
    ExpectSameKeyframes(parsed, keyframes);
  }
}

TEST_F(SavedKeyframes, AFolderThatIsNotThereLeavesNothing) {
  const std::vector<Keyframe> keyframes = EvenlySpacedKeyframes(TrailStops(Walked("UIESNULXLARA"), kOddView), 4, false);
  EXPECT_FALSE(SaveKeyframes(folder_ + "/missing/trail.txt", keyframes));
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

}  // namespace
