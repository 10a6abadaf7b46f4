/*
 * Checks which names a picture, its raw values and its info file get from the settings. Each test
 * fills in the fixture's settings, then asks for the name of a coefficient set, usually the
 * all-zero one, whose code is twelve Ms. The name comes from the settings or from the code, and is
 * replaced by one carrying the code and size if it would be the source picture itself. Tests of
 * that last step put real files on disk, because a file can be reached by more than one name.
 */
#include "engine/picture/output_names.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/finds/test_support.h"
#include "engine/picture/output_kind.h"

namespace {

class OutputNames : public EngineTest {};

TEST_F(OutputNames, OutputNameAppliesUnlessRandomModeIsOnWithoutALimitOfOne) {
  const CoefficientSet zero;
  // The given name gives way to the code only when random mode is on and the limit is not 1, so
  // limits of -1, 0 and 2 all name by code. With random mode off, a limit of 5 changes nothing.
  const struct {
    const char* outputName;
    RandomMode randomMode;
    int32_t countLimit;
    OutputKind kind;
    const char* expected;
  } cases[] = {
      {"", RandomMode::kNotGiven, -1, OutputKind::kBitmap, "MMMMMMMMMMMM.BMP"},
      {"", RandomMode::kOff, -1, OutputKind::kMatrix, "MMMMMMMMMMMM.MAT"},
      {"", RandomMode::kOff, -1, OutputKind::kPng, "MMMMMMMMMMMM.PNG"},
      {"", RandomMode::kOn, -1, OutputKind::kMatrix, "MMMMMMMMMMMM.MAT"},
      {"pic", RandomMode::kNotGiven, -1, OutputKind::kBitmap, "pic"},
      {"pic", RandomMode::kOn, 1, OutputKind::kPng, "pic"},
      {"pic", RandomMode::kOn, -1, OutputKind::kBitmap, "MMMMMMMMMMMM.BMP"},
      {"pic", RandomMode::kOn, 0, OutputKind::kPng, "MMMMMMMMMMMM.PNG"},
      {"pic", RandomMode::kOn, 2, OutputKind::kMatrix, "MMMMMMMMMMMM.MAT"},
      {"pic", RandomMode::kOff, 5, OutputKind::kMatrix, "pic"},
  };
  for (const auto& c : cases) {
    settings.outputName = c.outputName;
    settings.randomMode = c.randomMode;
    settings.countLimit = c.countLimit;
    settings.output = c.kind;
    EXPECT_EQ(ImageFileName(zero, settings), c.expected)
        << c.outputName << " " << static_cast<int>(c.randomMode) << " " << c.countLimit << " "
        << static_cast<int>(c.kind);
    // The info file ignores the output name and the kind, so one expected name serves all the
    // cases.
    EXPECT_EQ(InfoFileName(zero, settings), "MMMMMMMMMMMM.TXT");
  }
}

TEST_F(OutputNames, CodeNamesEndInTheirKindsExtension) {
  for (const OutputKindRow& row : kOutputKinds) {
    settings.output = row.kind;
    EXPECT_EQ(ImageFileName(CoefficientSet{}, settings), std::string("MMMMMMMMMMMM.") + row.extension);
  }
}

TEST_F(OutputNames, RawValuesOfARunOfManyPicturesCarryEachCode) {
  const CoefficientSet zero;
  // The code goes before the last dot only if that dot is inside the last part of the path and
  // does not start it. In "out/v2.1/counts" the last dot is at 6, before the slash at 8, so the
  // code goes at the end. In "out/.npy" the dot comes right after the slash and is no extension
  // either.
  const struct {
    const char* npyPath;
    bool randomRun;
    int32_t countLimit;
    const char* expected;
  } cases[] = {
      {"", true, -1, ""},
      {"counts.npy", false, -1, "counts.npy"},
      {"counts.npy", true, 1, "counts.npy"},
      {"counts.npy", true, -1, "counts.MMMMMMMMMMMM.npy"},
      {"out/v2.1/counts", true, 3, "out/v2.1/counts.MMMMMMMMMMMM"},
      {"out/.npy", true, 3, "out/.npy.MMMMMMMMMMMM"},
      {"a.b.npy", true, 0, "a.b.MMMMMMMMMMMM.npy"},
  };
  for (const auto& c : cases) {
    settings.npyPath = c.npyPath;
    settings.countLimit = c.countLimit;
    EXPECT_EQ(NpyFileName(zero, settings, c.randomRun), c.expected) << c.npyPath << " " << c.countLimit;
  }
}

TEST_F(OutputNames, LongestOutputNameIsKeptWhole) {
  const std::string longName(kOutputNameSize - 1, 'n');
  settings.outputName = CutText(longName + "cut", kOutputNameSize - 1);
  EXPECT_EQ(ImageFileName(CoefficientSet{}, settings), longName);
}

TEST_F(OutputNames, CodeNamesSpellTheSetsLetters) {
  CoefficientSet set;
  // Letters follow the values: -12 is A, 0 is M and 12 is Y. Setting the first and last
  // coefficients to the two extremes also shows that the code keeps their order.
  set.a[0] = CoefficientOf(-12);
  set.a[11] = CoefficientOf(12);
  EXPECT_EQ(ImageFileName(set, settings), "AMMMMMMMMMMY.BMP");
  EXPECT_EQ(InfoFileName(set, settings), "AMMMMMMMMMMY.TXT");
}

TEST_F(OutputNames, NeverNameTheSourcePicture) {
  // The source "src.PNG", and "MMMMMMMMMMMM.640x480.PNG" a second name of it
  // (a hard link) where a case says so; "other" is a file that is not it.
  WriteFile("src.PNG", "source");
  WriteFile("other", "other");
  // The first choice is compared with the source as a file, so "./src.PNG" counts as the source
  // too. The replacement takes the extension of the kind being written, not that of the source.
  const struct {
    const char* outputName;
    RandomMode randomMode;
    int32_t countLimit;
    OutputKind kind;
    bool linked;
    const char* expected;
  } cases[] = {
      {"src.PNG", RandomMode::kOff, -1, OutputKind::kPng, false, "MMMMMMMMMMMM.640x480.PNG"},
      {"./src.PNG", RandomMode::kOn, 1, OutputKind::kPng, false, "MMMMMMMMMMMM.640x480.PNG"},  // a random find
      {"src.PNG", RandomMode::kOff, -1, OutputKind::kMatrix, false, "MMMMMMMMMMMM.640x480.MAT"},
      {"src.PNG", RandomMode::kOff, -1, OutputKind::kBitmap, false, "MMMMMMMMMMMM.640x480.BMP"},
      {"MMMMMMMMMMMM.640x480.PNG", RandomMode::kOff, -1, OutputKind::kPng, true, "MMMMMMMMMMMM.640x480.2.PNG"},
      {"other", RandomMode::kOn, 1, OutputKind::kPng, false, "other"},
      {"src.PNG", RandomMode::kOn, -1, OutputKind::kPng, false, "MMMMMMMMMMMM.PNG"},  // named by code anyway
  };
  for (const auto& c : cases) {
    // Clears the link an earlier case may have made, since link fails if the name exists. When
    // there is none, unlink's failure does no harm.
    unlink("MMMMMMMMMMMM.640x480.PNG");
    if (c.linked) {
      // Now the sized name is the source as well, so the search moves on to copy 2.
      ASSERT_EQ(link("src.PNG", "MMMMMMMMMMMM.640x480.PNG"), 0);
    }
    settings.sourcePicture = "src.PNG";
    settings.outputName = c.outputName;
    settings.randomMode = c.randomMode;
    settings.countLimit = c.countLimit;
    settings.output = c.kind;
    EXPECT_EQ(ImageFileName(CoefficientSet{}, settings), c.expected) << c.outputName;
  }
}

TEST_F(OutputNames, InfoFileIsNeverTheSourcePicture) {
  WriteFile("MMMMMMMMMMMM.TXT", "a picture named like an info file");
  settings.sourcePicture = "MMMMMMMMMMMM.TXT";
  settings.width = 64;
  settings.height = 48;
  EXPECT_EQ(InfoFileName(CoefficientSet{}, settings), "MMMMMMMMMMMM.64x48.TXT");
  // The file written above is still there, yet its name is given out: only the source picture is
  // avoided here, not every existing file.
  settings.sourcePicture = "elsewhere.PNG";
  EXPECT_EQ(InfoFileName(CoefficientSet{}, settings), "MMMMMMMMMMMM.TXT");
}

}  // namespace
