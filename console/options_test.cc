#include "console/options.h"

#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/test_support.h"
#include "program_version.h"

namespace {

class OptionsTest : public EngineTest {
 protected:
  ParsedCommand ParseAll(std::vector<std::string> args, bool speak = true) {
    args.insert(args.begin(), "ombrith");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), speak);
  }
  /// True when the command line asks for a run.
  bool Parse(std::vector<std::string> args) { return ParseAll(std::move(args)).outcome == CommandOutcome::kRun; }
  const EngineSettings& s = engineSettings;
};

}  // namespace

TEST_F(OptionsTest, NumbersScanAsFarAsTheyMatch) {
  EXPECT_TRUE(Parse({"/B1,2"}));
  EXPECT_EQ(s.left, 1.0);
  EXPECT_EQ(s.right, 2.0);
  EXPECT_EQ(s.top, 5.0);
  EXPECT_EQ(s.bottom, -5.0);
  EXPECT_TRUE(Parse({"/X800", "/Nabc"}));
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(s.countLimit, -1);
  EXPECT_TRUE(Parse({"-x641,3", "/b-2, 2,2,-2", "/N7"}));
  EXPECT_EQ(s.width, 641);
  EXPECT_EQ(s.height, 3);
  EXPECT_EQ(s.left, -2.0);
  EXPECT_EQ(s.right, 2.0);
  EXPECT_EQ(s.bottom, -2.0);
  EXPECT_EQ(s.countLimit, 7);
}

TEST_F(OptionsTest, SwitchesAndLevelsLookAtOneCharacter) {
  const struct {
    const char* arg;
    int32_t EngineSettings::*field;
    int32_t expected;
  } cases[] = {
      {"/I+", &EngineSettings::writeInfo, 1},   {"/I-", &EngineSettings::writeInfo, 0},
      {"/M+", &EngineSettings::writeMatrix, 1}, {"/Mx", &EngineSettings::writeMatrix, 0},
      {"/R+", &EngineSettings::randomMode, 2},  {"/R", &EngineSettings::randomMode, 0},
      {"/S12", &EngineSettings::screenLevel, 1}, {"/S", &EngineSettings::screenLevel, -48},
      {"/Da", &EngineSettings::diskLevel, 49},   {"-d2", &EngineSettings::diskLevel, 2},
  };
  for (const auto& c : cases) {
    engineSettings = EngineSettings{};
    EXPECT_TRUE(Parse({c.arg}));
    EXPECT_EQ(s.*c.field, c.expected) << c.arg;
  }
}

TEST_F(OptionsTest, TextFieldsAreCutToTheirSize) {
  EXPECT_TRUE(Parse({"/FABCDEFGHIJKLMNO", "/O" + std::string(600, 'o'), "/C", std::string(300, 'c')}));
  EXPECT_EQ(std::string(s.specificCode), "ABCDEFGHIJKL");
  EXPECT_EQ(std::string(s.outputName), std::string(511, 'o'));
  EXPECT_EQ(std::string(s.colormapPath), std::string(259, 'c'));
  EXPECT_EQ(s.useColormap, 1);
  EXPECT_TRUE(Parse({"/F", "/Oa b"}));
  EXPECT_EQ(std::string(s.specificCode), "");
  EXPECT_EQ(std::string(s.outputName), "a");
  EXPECT_TRUE(Parse({"/O"}));  // an empty value leaves the name as it was
  EXPECT_EQ(std::string(s.outputName), "a");
}

TEST_F(OptionsTest, ColormapTakesTheNextArgumentWhateverItIs) {
  EXPECT_TRUE(Parse({"/Cignored", "/R+"}));
  EXPECT_EQ(std::string(s.colormapPath), "/R+");
  EXPECT_EQ(s.randomMode, kRandomNotGiven);
  EXPECT_TRUE(Parse({"/C"}));  // last: an error, the earlier path stays
  EXPECT_EQ(screenText, "Error, no colormap file specified with C parameter: using default colormap\n");
  EXPECT_EQ(std::string(s.colormapPath), "/R+");
}

TEST_F(OptionsTest, UnknownOptionsStopWithTheUsageText) {
  for (const char* bad : {"/Z", "/", "-", "/?"}) {
    screenText.clear();
    EXPECT_FALSE(Parse({"pic", "", bad, "/S0"})) << bad;
    EXPECT_EQ(screenText.find("Durediv Ededovovu 1.6 Usage:\n"), 0u);
    EXPECT_NE(screenText.find("/B-5,5,5,-5 /D0 /I- /M- /N-1 /S2 /R+ /X640,480\n"), std::string::npos);
  }
  screenText.clear();
  EXPECT_FALSE(Parse({"/S0", "/Z"}));
  EXPECT_EQ(screenText, "");
}

TEST_F(OptionsTest, VersionIsPrintedAndOtherDoubleDashWordsGiveTheUsage) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Parse({"/N3", "--version", "/Z"}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("ombrith ") + kProgramVersion + "\n");
  EXPECT_EQ(screenText, "");
  for (const char* other : {"--versions", "--help", "--", "-version"}) {
    screenText.clear();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Parse({other}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << other;
    EXPECT_EQ(screenText.find("Durediv Ededovovu 1.6 Usage:\n"), 0u) << other;
  }
}
