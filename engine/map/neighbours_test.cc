/*
 * Checks the letter values and the two makers of nearby maps by reading each result back as
 * letters and comparing it with its centre. LettersOf feeds Differences and WithinAToY, which the
 * neighbour and mutation tests apply to each map made. The tests also cover order, distinctness,
 * repeatability by seed and the refusal of a centre without exact letters.
 */
#include "engine/map/neighbours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/picture/picture_text.h"

namespace {

// Twelve characters are read whatever the string's length, so code must have at least twelve.
CoefficientSet SetOf(const char* code) { return DecodeLetters(code, 12); }

// EncodeLetters would not do here: it writes k = -7 and k = -8 both as E, so a step between them
// would not show. The fallback text has 11 characters, which WithinAToY rejects by its length.
std::string LettersOf(const CoefficientSet& set) { return ExactLetters(set).value_or("(not exact)"); }

/// The coefficients in which two sets' letters differ, and by how many
/// letters each.
std::vector<std::pair<int, int>> Differences(const CoefficientSet& from, const CoefficientSet& to) {
  const std::string a = LettersOf(from);
  const std::string b = LettersOf(to);
  std::vector<std::pair<int, int>> differences;
  for (int i = 0; i < 12; ++i) {
    // The step is signed, from first to second: K to L is 1, K to J is -1.
    if (a[i] != b[i]) differences.emplace_back(i, b[i] - a[i]);
  }
  return differences;
}

bool WithinAToY(const CoefficientSet& set) {
  const std::string letters = LettersOf(set);
  if (letters.size() != 12) return false;
  for (const char c : letters) {
    if (c < 'A' || c > 'Y') return false;
  }
  return true;
}

}  // namespace

TEST(LetterValues, RoundTripEveryLetterAndRefuseOtherCoefficients) {
  for (int32_t k = kLowestLetterValue; k <= kHighestLetterValue; ++k) {
    LetterValues values{};
    values[5] = k;
    const std::optional<LetterValues> back = LetterValuesOf(SetOfLetterValues(values));
    ASSERT_TRUE(back.has_value()) << k;
    EXPECT_EQ(*back, values);
  }
  CoefficientSet beyond;
  beyond.a[0] = CoefficientOf(13);
  CoefficientSet between;
  // 0.25 x 10 is 2.5, within the range, but it rounds to k = 2, whose coefficient is not 0.25.
  between.a[3] = 0.25;
  // CoefficientOf(5) + 0.1 is 0.6, not CoefficientOf(6), 0.6000000000000001:
  // a step is taken on the letter, never on the double.
  CoefficientSet added;
  added.a[0] = CoefficientOf(5) + kCoefficientUnit;
  EXPECT_FALSE(LetterValuesOf(beyond));
  EXPECT_FALSE(LetterValuesOf(between));
  EXPECT_NE(added.a[0], CoefficientOf(6));
  EXPECT_FALSE(LetterValuesOf(added));
  // -0.0 equals the letter M's 0.0 but is another double: as letters it
  // would read back as 0.0.
  CoefficientSet negativeZero;
  negativeZero.a[5] = -0.0;
  EXPECT_FALSE(LetterValuesOf(negativeZero));
}

TEST(OneStepNeighbours, EachMovesOneCoefficientOneLetterInTheDocumentedOrder) {
  const struct {
    const char* centre;
    size_t count;
  } cases[] = {
      {"KJNXBNCBWHEQ", 24},  // no A or Y: two each
      {"AMMMMMMMMMMY", 22},  // a0 only up, a11 only down
      {"AYAYAYAYAYAY", 12},  // one each
      {"EFGEFGEFGEFG", 24},  // the letters whose codes repeat others
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centre);
    const CoefficientSet centre = SetOf(c.centre);
    const std::vector<CoefficientSet> maps = OneStepNeighbours(centre);
    ASSERT_EQ(maps.size(), c.count);
    std::set<std::string> seen;
    // Starts below every index, so the first map passes the order check whether a0 moves down or,
    // when it is A, only up.
    int previous = -1;
    int previousStep = 0;
    for (const CoefficientSet& map : maps) {
      EXPECT_TRUE(WithinAToY(map)) << LettersOf(map);
      const auto differences = Differences(centre, map);
      ASSERT_EQ(differences.size(), 1u) << LettersOf(map);
      const auto [coefficient, step] = differences[0];
      EXPECT_EQ(std::abs(step), 1) << LettersOf(map);
      // Coefficients in turn, down before up.
      EXPECT_TRUE(coefficient > previous || (coefficient == previous && previousStep == -1 && step == 1))
          << LettersOf(map);
      previous = coefficient;
      previousStep = step;
      // The very doubles the letters decode to.
      const std::string letters = LettersOf(map);
      const CoefficientSet decoded = DecodeLetters(letters.c_str(), 12);
      // Compared exactly, not within a tolerance: a map that is off in the last bit has no letters
      // that give it back.
      for (int i = 0; i < 12; ++i) EXPECT_EQ(decoded.a[i], map.a[i]);
      seen.insert(letters);
    }
    EXPECT_EQ(seen.size(), maps.size());
  }
}

TEST(OneStepNeighbours, NoneForAMapWithoutExactLetters) {
  CoefficientSet centre = SetOf("KJNXBNCBWHEQ");
  // Still rounds to the letter value of B, -11, so it is the comparison of doubles that refuses
  // it, not the range.
  centre.a[4] += 1e-9;
  EXPECT_TRUE(OneStepNeighbours(centre).empty());
  EXPECT_TRUE(RandomMutations(centre, 8, 1).empty());
}

TEST(RandomMutations, ASeedDrawsTheSameMapsTwoToFourLettersAwayWithinAToY) {
  // The second centre has only A and Y, so each coefficient can move one way only; the third has M
  // throughout, free to go both ways.
  for (const char* code : {"KJNXBNCBWHEQ", "AYAYAYAYAYAY", "MMMMMMMMMMMM"}) {
    SCOPED_TRACE(code);
    const CoefficientSet centre = SetOf(code);
    const std::vector<CoefficientSet> first = RandomMutations(centre, 32, 7);
    ASSERT_EQ(first.size(), 32u);
    std::set<std::string> seen;
    // The numbers of coefficients moved, as a set: 32 draws must produce 2, 3 and 4 for its size
    // to be 3.
    std::set<size_t> sizes;
    for (const CoefficientSet& map : first) {
      EXPECT_TRUE(WithinAToY(map)) << LettersOf(map);
      const auto differences = Differences(centre, map);
      EXPECT_GE(differences.size(), 2u) << LettersOf(map);
      EXPECT_LE(differences.size(), 4u) << LettersOf(map);
      for (const auto& [coefficient, step] : differences) EXPECT_EQ(std::abs(step), 1) << LettersOf(map);
      sizes.insert(differences.size());
      seen.insert(LettersOf(map));
    }
    EXPECT_EQ(seen.size(), first.size()) << "no two alike";
    EXPECT_EQ(sizes.size(), 3u) << "two, three and four coefficients all drawn";

    const std::vector<CoefficientSet> again = RandomMutations(centre, 32, 7);
    const std::vector<CoefficientSet> next = RandomMutations(centre, 32, 8);
    int same = 0;
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(LettersOf(again[i]), LettersOf(first[i]));
      // Counts maps equal at the same position only; up to 3 of the 32 may coincide by chance.
      same += LettersOf(next[i]) == LettersOf(first[i]) ? 1 : 0;
    }
    EXPECT_LT(same, 4) << "the next seed draws other maps";
  }
}
