#include "engine/output_names.h"

#include <string>

#include "engine/test_support.h"

namespace {

class OutputNames : public EngineTest {};

TEST_F(OutputNames, OutputNameAppliesUnlessRandomModeIsOnWithoutALimitOfOne) {
  const CoefficientSet zero;
  const struct {
    const char* outputName;
    RandomMode randomMode;
    int32_t countLimit;
    bool matrix, png;
    const char* expected;
  } cases[] = {
      {"", RandomMode::kNotGiven, -1, false, false, "MMMMMMMMMMMM.BMP"},
      {"", RandomMode::kOff, -1, true, false, "MMMMMMMMMMMM.MAT"},
      {"", RandomMode::kOff, -1, false, true, "MMMMMMMMMMMM.PNG"},
      {"", RandomMode::kOn, -1, true, true, "MMMMMMMMMMMM.MAT"},  // a matrix is never a PNG
      {"pic", RandomMode::kNotGiven, -1, false, false, "pic"},
      {"pic", RandomMode::kOn, 1, false, true, "pic"},
      {"pic", RandomMode::kOn, -1, false, false, "MMMMMMMMMMMM.BMP"},
      {"pic", RandomMode::kOn, 0, false, true, "MMMMMMMMMMMM.PNG"},
      {"pic", RandomMode::kOn, 2, true, false, "MMMMMMMMMMMM.MAT"},
      {"pic", RandomMode::kOff, 5, true, false, "pic"},
  };
  for (const auto& c : cases) {
    settings.outputName = c.outputName;
    settings.randomMode = c.randomMode;
    settings.countLimit = c.countLimit;
    settings.writeMatrix = c.matrix;
    settings.writePng = c.png;
    EXPECT_EQ(ImageFileName(zero, settings), c.expected)
        << c.outputName << " " << static_cast<int>(c.randomMode) << " " << c.countLimit << " " << c.matrix
        << c.png;
    EXPECT_EQ(InfoFileName(zero), "MMMMMMMMMMMM.TXT");
  }
}

TEST_F(OutputNames, LongestOutputNameIsKeptWhole) {
  const std::string longName(kOutputNameSize - 1, 'n');
  settings.outputName = CutText(longName + "cut", kOutputNameSize - 1);
  EXPECT_EQ(ImageFileName(CoefficientSet{}, settings), longName);
}

TEST_F(OutputNames, CodeNamesSpellTheSetsLetters) {
  CoefficientSet set;
  set.a[0] = CoefficientOf(-12);
  set.a[11] = CoefficientOf(12);
  EXPECT_EQ(ImageFileName(set, settings), "AMMMMMMMMMMY.BMP");
  EXPECT_EQ(InfoFileName(set), "AMMMMMMMMMMY.TXT");
}

}  // namespace
