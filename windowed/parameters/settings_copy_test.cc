#include "windowed/parameters/settings_copy.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/picture/output_kind.h"

namespace {

TEST(SettingsCopyTest, DefaultsGiveARandomRunWithoutLimit) {
  EngineSettings s;
  s.randomMode = RandomMode::kOn;
  CopyFormToSettings(DefaultFormValues(), false, s);
  EXPECT_EQ(s.left, -5);
  EXPECT_EQ(s.right, 5);
  EXPECT_EQ(s.top, 5);
  EXPECT_EQ(s.bottom, -5);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(s.diskLevel, 0);
  EXPECT_EQ(s.screenLevel, 2);
  EXPECT_TRUE(s.randomMode == RandomMode::kNotGiven);
  EXPECT_EQ(s.countLimit, -1);
  EXPECT_FALSE(s.writeInfo);
  EXPECT_EQ(s.output, OutputKind::kBitmap);
  EXPECT_FALSE(s.useColormap);
  EXPECT_EQ(s.specificCode, "");
  EXPECT_EQ(s.outputName, "");
}

TEST(SettingsCopyTest, FormMembersBecomeSettings) {
  FormValues f = DefaultFormValues();
  f.infoBox = 7;  // any non-zero box is on
  f.matlabBox = -1;
  f.randomBox = 0;
  f.limitBox = 0;  // the limit box plays no part: the number still counts
  f.maximumNumber = 3;
  f.outputToFileBox = 0;  // nor does the output-to-file box
  f.outputFile = std::string(600, 'o');
  f.specificFractal = "ABCDEFGHIJKLMNOPQRST";
  f.diskLevelIndex = -1;
  f.width = 4294967295u;
  EngineSettings s;
  CopyFormToSettings(f, false, s);
  EXPECT_TRUE(s.writeInfo);
  EXPECT_EQ(s.output, OutputKind::kMatrix);
  EXPECT_TRUE(s.randomMode == RandomMode::kOff);
  EXPECT_EQ(s.countLimit, 3);
  EXPECT_EQ(s.outputName, std::string(511, 'o'));
  EXPECT_EQ(s.specificCode, "ABCDEFGHIJKL");
  EXPECT_EQ(s.diskLevel, -1);
  EXPECT_EQ(s.width, -1);
}

TEST(SettingsCopyTest, MatlabAndPngBoxesGiveOneOutputKind) {
  // The Matlab box outweighs the PNG box, whatever the kind before.
  const struct {
    int32_t matlabBox;
    bool png;
    OutputKind kind;
  } cases[] = {
      {0, false, OutputKind::kBitmap},
      {0, true, OutputKind::kPng},
      {1, false, OutputKind::kMatrix},
      {2, true, OutputKind::kMatrix},
  };
  for (const auto& c : cases) {
    for (const OutputKindRow& before : kOutputKinds) {
      FormValues f = DefaultFormValues();
      f.matlabBox = c.matlabBox;
      EngineSettings s;
      s.output = before.kind;
      CopyFormToSettings(f, c.png, s);
      EXPECT_EQ(s.output, c.kind) << c.matlabBox << " " << c.png << " over " << before.name;
    }
  }
}

TEST(SettingsCopyTest, ColormapBoxDecidesWhetherThePathIsTaken) {
  EngineSettings s;
  FormValues f = DefaultFormValues();
  f.colormapBox = 1;
  f.colormapFile = std::string(300, 'c');
  CopyFormToSettings(f, false, s);
  EXPECT_TRUE(s.useColormap);
  EXPECT_EQ(s.colormapPath, std::string(259, 'c'));

  f.colormapBox = 0;
  f.colormapFile = "other.map";
  CopyFormToSettings(f, false, s);
  EXPECT_FALSE(s.useColormap);
  EXPECT_EQ(s.colormapPath, std::string(259, 'c'));  // kept
}

TEST(SettingsCopyTest, FormTextsEndAtAZeroByte) {
  // A parameter-set file can hold any byte; the settings keep what comes
  // before a zero.
  FormValues f = DefaultFormValues();
  f.specificFractal = std::string("ABC\0DEF", 7);
  f.outputFile = std::string("pic\0ture", 8);
  f.colormapBox = 1;
  f.colormapFile = std::string("\0c.map", 6);
  EngineSettings s;
  CopyFormToSettings(f, false, s);
  EXPECT_EQ(s.specificCode, "ABC");
  EXPECT_EQ(s.outputName, "pic");
  EXPECT_EQ(s.colormapPath, "");
  EXPECT_TRUE(s.useColormap);
}

}  // namespace
