/*
 * Checks the random search from its smallest parts up to whole runs: the generator's numbers, the
 * coefficients drawn from them, the verdict on one orbit point, then runs through Engine. The run
 * tests play against the fake screen and stop poll of EngineTest, in a temporary working folder,
 * which is why pictures are looked up by bare file name. Several tests start from generator state
 * 1, so a change to the generator or to the order of draws alters the letters and file names
 * expected here.
 */
#include "engine/finds/search.h"

#include <string>

#include "engine/finds/engine.h"
#include "engine/finds/test_support.h"
#include "engine/map/generator.h"
#include "engine/map/letter_code.h"

TEST(Generator, FirstOutputsFromStateOne) {
  uint32_t state = 1;
  EXPECT_EQ(NextRandomOf(state), 41);
  EXPECT_EQ(NextRandomOf(state), 18467);
  EXPECT_EQ(NextRandomOf(state), 6334);
}

// The orbit starts away from the origin so that the final checks can tell a reset from a point
// that was zero all along.
TEST(DrawCoefficients, FirstSetFromStateOneAndTheOrbitBackAtTheOrigin) {
  RunState state;
  state.generator = 1;
  state.orbitX = 3;
  state.orbitY = 4;
  DrawCoefficients(state);
  const int k[12] = {4, 5, -3, -12, 7, 12, -9, -4, 0, 2, -7, 8};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(state.currentSet.a[i], CoefficientOf(k[i])) << i;
  EXPECT_STREQ(EncodeLetters(state.currentSet).text, "QRJATYDIMOEU.");
  EXPECT_EQ(state.orbitX, 0.0);
  EXPECT_EQ(state.orbitY, 0.0);
}

// The distance is compared squared: 1001 squared is 1002001, above 1000000. The NaN row keeps its
// count because a comparison with NaN is false.
TEST(TestCandidate, DecidesByStepsAndAStrictlyGreaterDistance) {
  const struct {
    int32_t count;
    double x, y;
    int32_t expected;
  } cases[] = {
      {100, 1001, 0, 0},     // discarded
      {101, 1001, 0, 1000},  // accepted
      {999, 0, -1001, 1000},
      {500, 1000, 0, 500},   // exactly 1000000 is not an escape
      {500, 600, 800, 500},  // nor here: 360000 + 640000
      {500, std::numeric_limits<double>::quiet_NaN(), 0, 500},
      {1000, 0, 0, 0},     // an accepted count is cleared first
      {1000, 5000, 0, 0},  // ... so an escape at step 1000 is abandoned
  };
  for (const auto& c : cases) {
    int32_t count = c.count;
    TestCandidate(c.x, c.y, count);
    EXPECT_EQ(count, c.expected) << c.count << " at (" << c.x << ", " << c.y << ")";
  }
}

// By the numbers: 100 steps of 10.001 reach 1000.1, one step too early; 100 steps of 10.0 reach
// exactly 1000, so the escape waits for step 101; 999 steps of 1.001002 reach about 1000.001, the
// last accepted step; 1.0000001 needs step 1000, where the count is cleared first.
TEST(TestCandidate, OrbitsEscapingAtTheBordersOfTheWindow) {
  // x' = x + c walks out along the axis and first leaves the disc at the step
  // given, going through the same steps and tests as the search loop.
  const struct {
    double c;
    int firstEscape;
    int32_t outcome;
  } cases[] = {{10.001, 100, 0}, {10.0, 101, 1000}, {1.001002, 999, 1000}, {1.0000001, 1000, 0}};
  for (const auto& c : cases) {
    CoefficientSet set;
    set.a[0] = c.c;
    set.a[1] = 1.0;
    double x = 0, y = 0;
    int32_t count = 0;
    int steps = 0;
    // The test comes after the step because a count of 0 means both not yet started and dropped.
    do {
      StepMap(set, x, y, count);
      TestCandidate(x, y, count);
      ++steps;
    } while (count != 0 && count != 1000);
    EXPECT_EQ(steps, c.firstEscape) << c.c;
    EXPECT_EQ(count, c.outcome) << c.c;
  }
}

class RandomRunTest : public EngineTest {};

// Even a limit of 0 costs one stop poll.
TEST_F(RandomRunTest, LimitZeroReturnsAtOnce) {
  engine.settings.countLimit = 0;
  engine.RunRandom();
  EXPECT_EQ(screenText, "");
  EXPECT_EQ(engine.State().iterationCount, 0);
  EXPECT_EQ(stopPolls, 1);
}

TEST_F(RandomRunTest, StopOnEntryReturnsBeforeTheFirstDraw) {
  stopHook = [&] { return true; };
  engine.SeedRandom(7);
  engine.RunRandom();
  EXPECT_EQ(screenText, "");
  EXPECT_EQ(engine.State().generator, 7u);
}

TEST_F(RandomRunTest, StopDuringAPictureTakesEffectAfterItIsCounted) {
  engine.settings.width = 8;
  engine.settings.height = 6;
  engine.SeedRandom(1);
  // Screen text is only appended to, so once this answers true it stays true.
  stopHook = [&] { return screenText.find("Done writing") != std::string::npos; };
  engine.RunRandom();
  EXPECT_EQ(engine.State().fractalCount, 1);
  EXPECT_EQ(engine.State().iterationCount, 0);
  EXPECT_TRUE(FileExists("EVXFOXJHWWNR.BMP"));
}

TEST_F(RandomRunTest, WritesExactlyTheLimitAndThinksAloudAtLevelTwo) {
  engine.settings.width = 8;
  engine.settings.height = 6;
  engine.settings.countLimit = 2;
  engine.SeedRandom(1);
  engine.RunRandom();
  EXPECT_EQ(engine.State().fractalCount, 2);
  // The first name shown belongs to the first draw from state 1, while the files expected below
  // come from later draws.
  EXPECT_EQ(screenText.find("Thinking...QRJATYDIMOEU.BMP\n"), 0u);
  EXPECT_TRUE(FileExists("EVXFOXJHWWNR.BMP"));
  EXPECT_TRUE(FileExists("NEPHIQPNFLCJ.BMP"));
}

TEST_F(RandomRunTest, StopsWhenPicturesKeepFailing) {
  engine.settings.width = 4;
  engine.settings.height = 4;
  engine.settings.countLimit = 3;
  // The fresh working folder has no such subfolder, so the limit of 3 is never reached and the run
  // must end by its cap on failures in a row.
  engine.settings.outputName = "missing/pic";
  engine.SeedRandom(1);
  engine.RunRandom();
  EXPECT_EQ(engine.State().fractalCount, 0);
  EXPECT_NE(screenText.find("Error: too many pictures in a row could not be written - stopping\n"),
            std::string::npos);
}

TEST_F(RandomRunTest, SpecificRunLeavesTheOrbitAloneAndRendersTheDecodedSet) {
  engine.settings.width = 4;
  engine.settings.height = 4;
  engine.settings.specificCode = "YYY";
  // A random run stopped part-way through a candidate leaves an orbit point.
  engine.SeedRandom(1);
  stopHook = [&] { return stopPolls == 5; };
  engine.RunRandom();
  const RunState before = engine.State();
  // With an orbit still at zero, the comparisons below could not notice a reset.
  ASSERT_NE(before.orbitX, 0.0);
  // Counting afresh lets the last check show that a specific run never polls for a stop.
  stopPolls = 0;
  engine.RunSpecific();
  EXPECT_EQ(engine.State().fractalCount, 1);
  EXPECT_EQ(engine.State().orbitX, before.orbitX);
  EXPECT_EQ(engine.State().orbitY, before.orbitY);
  EXPECT_TRUE(FileExists("YYYMMMMMMMMM.BMP"));
  EXPECT_EQ(stopPolls, 0);
}
