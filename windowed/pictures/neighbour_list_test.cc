/*
 * Builds lists of maps close to a centre map and checks their content, growth, ranking and the
 * moves from centre to centre. Each list starts from a twelve-letter code and one fixed seed, so
 * its mutations repeat from run to run. Scores and moves address a map by its index in Maps, and
 * Ranked holds such indices too. Moving replaces the maps, so the tests copy any code they need
 * afterwards.
 */
#include "windowed/pictures/neighbour_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/map/letter_code.h"
#include "engine/map/neighbours.h"
#include "engine/picture/picture_text.h"

namespace {

constexpr uint32_t kSeed = 1;

CoefficientSet Map(const char* code) { return DecodeLetters(code, 12); }

std::vector<std::string> Codes(const NeighbourList& list) {
  std::vector<std::string> codes;
  for (const Neighbour& map : list.Maps()) codes.push_back(map.code);
  return codes;
}

/// Letters that differ from the centre's, and by how much at most.
int LettersMoved(const std::string& a, const std::string& b, int* most) {
  int moved = 0;
  *most = 0;
  // Both codes must be equally long, as b is indexed by a's size. KJN against LJM gives moved 2
  // and most 1.
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) ++moved;
    *most = std::max(*most, std::abs(a[i] - b[i]));
  }
  return moved;
}

}  // namespace

TEST(NeighbourList, ListsTheOneStepMapsThenEightMutationsAllDistinct) {
  struct Case {
    const char* centre;
    // Twelve letters with a step up and a step down make 24. UIESNULXLARA has two As, which leaves
    // 22.
    size_t oneStep;
  };
  // A and Y letters each lose one neighbour.
  for (const Case& c : {Case{"UIESNULXLARA", 22}, Case{"KJNXBNCBWHEQ", 24}, Case{"AYAYAYAYAYAY", 12}}) {
    SCOPED_TRACE(c.centre);
    const NeighbourList list(Map(c.centre), kSeed);
    EXPECT_EQ(list.CentreCode(), c.centre);
    ASSERT_EQ(list.Maps().size(), c.oneStep + kMutationsPerDraw);
    const std::vector<CoefficientSet> oneStep = OneStepNeighbours(Map(c.centre));
    std::set<std::string> seen;
    for (size_t i = 0; i < list.Maps().size(); ++i) {
      const Neighbour& map = list.Maps()[i];
      // The index alone tells the kind: for UIESNULXLARA, 0 to 21 are one-step maps and 22 onwards
      // are mutations.
      EXPECT_EQ(map.oneStep, i < c.oneStep);
      EXPECT_FALSE(map.score);
      EXPECT_TRUE(seen.insert(map.code).second) << map.code;
      int most = 0;
      const int moved = LettersMoved(map.code, c.centre, &most);
      // This also rules out the centre itself, for which most would be 0.
      EXPECT_EQ(most, 1) << map.code;
      if (map.oneStep) {
        EXPECT_EQ(moved, 1);
        EXPECT_EQ(map.code, ExactLetters(oneStep[i]).value_or(""));  // in the engine's order
      } else {
        EXPECT_GE(moved, kFewestMutated);
        EXPECT_LE(moved, kMostMutated);
      }
    }
  }
}

TEST(NeighbourList, AMapWithoutLettersHasNoNeighbours) {
  CoefficientSet centre = Map("KJNXBNCBWHEQ");
  // Moves one coefficient off the values letters stand for, so the centre has no exact code.
  centre.a[3] += 0.05;
  NeighbourList list(centre, kSeed);
  EXPECT_TRUE(list.CentreCode().empty());
  EXPECT_TRUE(list.Maps().empty());
  EXPECT_EQ(list.More(), 0u);
  EXPECT_FALSE(list.Go(0));
}

TEST(NeighbourList, MoreAddsEightNewMutationsTheSameForTheSameSeed) {
  NeighbourList list(Map("PILLSOYJAJTB"), kSeed);
  NeighbourList again(Map("PILLSOYJAJTB"), kSeed);
  for (int draw = 0; draw < 6; ++draw) {
    SCOPED_TRACE(draw);
    const std::vector<std::string> before = Codes(list);
    ASSERT_EQ(list.More(), static_cast<size_t>(kMutationsPerDraw));
    const std::vector<std::string> after = Codes(list);
    ASSERT_EQ(after.size(), before.size() + kMutationsPerDraw);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));  // the old ones stay
    const std::set<std::string> distinct(after.begin(), after.end());
    EXPECT_EQ(distinct.size(), after.size());
    EXPECT_EQ(distinct.count(list.CentreCode()), 0u);
    for (size_t i = before.size(); i < after.size(); ++i) EXPECT_FALSE(list.Maps()[i].oneStep);
    // Until here again is one draw behind. Its return value needs no check, since the codes are
    // compared in full.
    again.More();
    EXPECT_EQ(Codes(again), after);
  }
}

TEST(NeighbourList, RanksByScoreThenCodeWhateverTheOrderScoresArrive) {
  // Three scores of 40 and three of 12.5 force ties that only the code can settle. Indices 1, 4
  // and 7 share the top three rows, and index 6 comes last with a real score of 0.
  const std::vector<double> scores = {12.5, 40.0, 12.5, 3.0, 40.0, 12.5, 0.0, 40.0};
  std::vector<size_t> arrival(scores.size());
  for (size_t i = 0; i < arrival.size(); ++i) arrival[i] = i;
  std::vector<size_t> expected;
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    NeighbourList list(Map("EVXFOXJHWWNR"), kSeed);
    for (const size_t index : arrival) {
      const std::optional<size_t> row = list.Score(index, scores[index]);
      ASSERT_TRUE(row);
      // The row holds only at this moment, as later scores can push the map down.
      EXPECT_EQ(list.Ranked()[*row], index);
    }
    const std::vector<size_t>& ranked = list.Ranked();
    // Maps without a score stay out of the ranking.
    ASSERT_EQ(ranked.size(), scores.size());
    for (size_t i = 1; i < ranked.size(); ++i) {
      const Neighbour& a = list.Maps()[ranked[i - 1]];
      const Neighbour& b = list.Maps()[ranked[i]];
      EXPECT_TRUE(*a.score > *b.score || (*a.score == *b.score && a.code < b.code))
          << a.code << " " << *a.score << " before " << b.code << " " << *b.score;
    }
    if (turn == 0) expected = ranked;
    EXPECT_EQ(ranked, expected);
    // A map scored again, or one not listed, changes nothing.
    EXPECT_FALSE(list.Score(arrival.front(), 99.0));
    EXPECT_FALSE(list.Score(list.Maps().size(), 99.0));
    EXPECT_EQ(list.Ranked(), expected);
    std::reverse(arrival.begin(), arrival.end());
    // Turns 0 and 2 run forwards and turn 1 backwards; this makes the last one 4, 3, 2, 1, 0, 7,
    // 6, 5.
    if (turn == 2) std::rotate(arrival.begin(), arrival.begin() + 3, arrival.end());
  }
}

TEST(NeighbourList, GoKeepsATrailAndBackReturnsAlongIt) {
  NeighbourList list(Map("KJNXBNCBWHEQ"), kSeed);
  // Drawn before leaving, so that Back has to restore these extra maps as well.
  list.More();
  const std::vector<std::string> first = Codes(list);
  list.SetCentreScore(20.0);
  list.Score(5, 33.25);
  const std::string chosen = list.Maps()[5].code;
  ASSERT_TRUE(list.Go(5));
  EXPECT_EQ(list.CentreCode(), chosen);
  EXPECT_EQ(list.CentreScore(), 33.25);  // known already
  EXPECT_EQ(list.Trail(), std::vector<std::string>{"KJNXBNCBWHEQ"});
  EXPECT_EQ(list.Maps().size(), OneStepNeighbours(list.Centre()).size() + kMutationsPerDraw);
  EXPECT_TRUE(list.Ranked().empty());
  // The way back leads through the first centre's neighbour again.
  EXPECT_TRUE(list.IndexOf("KJNXBNCBWHEQ"));
  // There are at most 24 one-step maps, so index 30 is a mutation. It exists because the first
  // move changed one letter, which costs at most one neighbour and leaves 23 plus eight.
  const std::string second = list.Maps()[30].code;
  ASSERT_TRUE(list.Go(30));
  EXPECT_EQ(list.Trail(), (std::vector<std::string>{"KJNXBNCBWHEQ", chosen}));
  // A refused move must leave the trail alone too, or the two Back calls below would end
  // elsewhere.
  EXPECT_FALSE(list.Go(list.Maps().size()));
  EXPECT_EQ(list.CentreCode(), second);

  ASSERT_TRUE(list.Back());
  EXPECT_EQ(list.CentreCode(), chosen);
  ASSERT_TRUE(list.Back());
  EXPECT_EQ(list.CentreCode(), "KJNXBNCBWHEQ");
  EXPECT_EQ(list.CentreScore(), 20.0);
  EXPECT_EQ(Codes(list), first);  // More's maps too, scores to come anew
  EXPECT_TRUE(list.Ranked().empty());
  EXPECT_FALSE(list.Maps()[5].score);
  EXPECT_TRUE(list.Trail().empty());
  // With the trail used up, Back reports failure and the centre stays.
  EXPECT_FALSE(list.Back());
  EXPECT_EQ(list.CentreCode(), "KJNXBNCBWHEQ");
}
