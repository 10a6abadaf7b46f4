#include "engine/output_names.h"

#include <string>

#include "engine/test_support.h"

namespace {

class OutputNames : public EngineTest {};

TEST_F(OutputNames, OutputNameAppliesUnlessRandomModeIsOnWithoutALimitOfOne) {
  const CoefficientSet zero;
  const struct {
    const char* outputName;
    int32_t randomMode, countLimit;
    bool matrix, png;
    const char* expected;
  } cases[] = {
      {"", kRandomNotGiven, -1, false, false, "MMMMMMMMMMMM.BMP"},
      {"", kRandomOff, -1, true, false, "MMMMMMMMMMMM.MAT"},
      {"", kRandomOff, -1, false, true, "MMMMMMMMMMMM.PNG"},
      {"", kRandomOn, -1, true, true, "MMMMMMMMMMMM.MAT"},  // a matrix is never a PNG
      {"pic", kRandomNotGiven, -1, false, false, "pic"},
      {"pic", kRandomOn, 1, false, true, "pic"},
      {"pic", kRandomOn, -1, false, false, "MMMMMMMMMMMM.BMP"},
      {"pic", kRandomOn, 0, false, true, "MMMMMMMMMMMM.PNG"},
      {"pic", kRandomOn, 2, true, false, "MMMMMMMMMMMM.MAT"},
      {"pic", kRandomOff, 5, true, false, "pic"},
  };
  for (const auto& c : cases) {
    SetField(settings.outputName, c.outputName);
    settings.randomMode = c.randomMode;
    settings.countLimit = c.countLimit;
    settings.writeMatrix = c.matrix;
    settings.writePng = c.png;
    EXPECT_EQ(ImageFileName(zero, settings), c.expected)
        << c.outputName << " " << c.randomMode << " " << c.countLimit << " " << c.matrix << c.png;
    EXPECT_EQ(InfoFileName(zero), "MMMMMMMMMMMM.TXT");
  }
}

TEST_F(OutputNames, LongestOutputNameIsKeptWhole) {
  const std::string longName(kOutputNameSize - 1, 'n');
  SetField(settings.outputName, (longName + "cut").c_str());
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
