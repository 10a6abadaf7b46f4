/*
 * These tests feed whole command lines to ParseCommandLine and check what comes back by three
 * routes: the settings written into the engine, the ParsedCommand returned, and the text sent to
 * the screen or to stdout. The fixture runs parsing and then video planning on one engine, so
 * settings and screen text carry over from one parse to the next within a test. Loops over tables
 * of cases therefore reset the settings before each row, while some tests parse twice on purpose
 * to see what a later command line leaves alone. The closing tests hold the option table, the
 * --help text and the manual page to the same set of long options, and check how a video is split
 * into shards.
 */
#include "console/options.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/colour/colour_modes.h"
#include "engine/colour/gradients.h"
#include "engine/finds/test_support.h"
#include "program_version.h"

namespace {

// Gives each test a way to parse a list of arguments against the engine, and a short name for the
// settings that result. Neither helper resets anything: a test that needs defaults again assigns a
// new EngineSettings, and one that looks for text at the start of screenText clears it first.
class OptionsTest : public EngineTest {
 protected:
  // Builds an argv, parses it and, unless this is a quiet pass, plans the video. A refusal may
  // thus come from either step, and a test sees only the final outcome and error.
  ParsedCommand ParseAll(std::vector<std::string> args, bool speak = true) {
    // The parser starts after argv[0], so without a program name in front the first option of each
    // test would be skipped.
    args.insert(args.begin(), "ombrith");
    std::vector<const char*> argv;
    // The pointers lead into the strings of args, which is why the loop takes references and why
    // args must not change from here on. No null pointer closes the array; argc alone bounds it.
    for (const auto& a : args) argv.push_back(a.c_str());
    // As main reads it: a video is planned from the settings before the
    // options (the --from picture's) and after them.
    const PictureFrame picture = PictureFrame::Of(engine.settings);
    // This call overwrites engine.settings, so the picture's view and size had to be copied before
    // it. Taken afterwards, they would already hold what /X and /B set.
    ParsedCommand parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), engine, speak);
    // A quiet pass ends before planning, so its result has no videoPlan and no error that planning
    // would have found.
    if (speak) PlanAskedVideo(parsed, picture, engine.settings);
    return parsed;
  }
  /// True when the command line asks for a run.
  bool Parse(std::vector<std::string> args) {
    // False covers both other outcomes, kDone and kRefused. A test that must tell them apart calls
    // ParseAll.
    return ParseAll(std::move(args)).outcome == CommandOutcome::kRun;
  }
  // A reference, not a copy: assigning a new EngineSettings to engine.settings changes the same
  // object, so s shows the reset and the next parse without being bound again.
  const EngineSettings& s = engine.settings;
};

}  // namespace

// A list of numbers is taken from the left until one fails to match, and the fields not reached
// keep what they held. "/B1,2" sets left and right only, so top and bottom stay at 5 and -5;
// "/X800" leaves the height at 480.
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
  // The same options with a dash and in lower case. The space before the second number of /b does
  // not stop the scan, so all four bounds are read. /N7 now replaces the -1 that "/Nabc" could not
  // change.
  EXPECT_TRUE(Parse({"-x641,3", "/b-2, 2,2,-2", "/N7"}));
  EXPECT_EQ(s.width, 641);
  EXPECT_EQ(s.height, 3);
  EXPECT_EQ(s.left, -2.0);
  EXPECT_EQ(s.right, 2.0);
  EXPECT_EQ(s.bottom, -2.0);
  EXPECT_EQ(s.countLimit, 7);
}

// A switch is on for "+" and off for anything else, nothing at all included, and characters after
// the first are not looked at. "/R" therefore gives kOff, which differs from kNotGiven, the value
// when no /R appears.
TEST_F(OptionsTest, SwitchesAndLevelsLookAtOneCharacter) {
  const struct {
    const char* arg;
    bool writeInfo, writeMatrix;
    RandomMode randomMode;
  } switches[] = {
      {"/I+", true, false, RandomMode::kNotGiven}, {"/I-", false, false, RandomMode::kNotGiven},
      {"/M+", false, true, RandomMode::kNotGiven}, {"/Mx", false, false, RandomMode::kNotGiven},
      {"/R+", false, false, RandomMode::kOn},      {"/R", false, false, RandomMode::kOff},
      {"-r+x", false, false, RandomMode::kOn},     {"/R-", false, false, RandomMode::kOff},
  };
  for (const auto& c : switches) {
    // Without the reset, /I+ of the first row would still hold in the /M+ row, which expects
    // writeInfo to be false.
    engine.settings = EngineSettings{};
    EXPECT_TRUE(Parse({c.arg}));
    EXPECT_EQ(s.writeInfo, c.writeInfo) << c.arg;
    EXPECT_EQ(s.output == OutputKind::kMatrix, c.writeMatrix) << c.arg;
    EXPECT_EQ(static_cast<int>(s.randomMode), static_cast<int>(c.randomMode)) << c.arg;
  }
  // A level is the character code less 48, the code of "0", with no check that it is a digit.
  // "/S12" gives 1 from its first character, "/S" reads the terminating zero and gives 0 - 48 =
  // -48, and "/Da" gives 97 - 48 = 49.
  const struct {
    const char* arg;
    int32_t EngineSettings::*field;
    int32_t expected;
  } levels[] = {
      {"/S12", &EngineSettings::screenLevel, 1},
      {"/S", &EngineSettings::screenLevel, -48},
      {"/Da", &EngineSettings::diskLevel, 49},
      {"-d2", &EngineSettings::diskLevel, 2},
  };
  for (const auto& c : levels) {
    engine.settings = EngineSettings{};
    EXPECT_TRUE(Parse({c.arg}));
    EXPECT_EQ(s.*c.field, c.expected) << c.arg;
  }
}

// Text that is too long is cut without an error: a code to 12 characters, an output name to 511
// and a colormap path to 259. The parses share one settings object, so the later lines also show
// which values survive an option that brings nothing new.
TEST_F(OptionsTest, TextFieldsAreCutToTheirSize) {
  EXPECT_TRUE(Parse({"/FABCDEFGHIJKLMNO", "/O" + std::string(600, 'o'), "/C", std::string(300, 'c')}));
  EXPECT_EQ(s.specificCode, "ABCDEFGHIJKL");
  EXPECT_EQ(s.outputName, std::string(511, 'o'));
  EXPECT_EQ(s.colormapPath, std::string(259, 'c'));
  EXPECT_TRUE(s.useColormap);
  // An empty /F clears the code, unlike an empty /O, which keeps the earlier name. An output name
  // ends at its first white space, so "a b" becomes "a".
  EXPECT_TRUE(Parse({"/F", "/Oa b"}));
  EXPECT_EQ(s.specificCode, "");
  EXPECT_EQ(s.outputName, "a");
  EXPECT_TRUE(Parse({"/O"}));  // an empty value leaves the name as it was
  EXPECT_EQ(s.outputName, "a");
  EXPECT_TRUE(Parse({"/O \t\n"}));  // so does a blank one
  EXPECT_EQ(s.outputName, "a");
  EXPECT_TRUE(Parse({"/O \tpic\vture  more"}));  // white space before the name is skipped
  EXPECT_EQ(s.outputName, "pic");
  EXPECT_TRUE(Parse({"/F ABC", "/Cignored", " map file "}));  // /F and /C keep their spaces
  EXPECT_EQ(s.specificCode, " ABC");
  EXPECT_EQ(s.colormapPath, " map file ");
}

// /C never uses text attached to it; the path is the following argument, even when that looks like
// an option. Here "/R+" becomes the path and is not read as a switch, so randomMode stays
// kNotGiven.
TEST_F(OptionsTest, ColormapTakesTheNextArgumentWhateverItIs) {
  EXPECT_TRUE(Parse({"/Cignored", "/R+"}));
  EXPECT_EQ(s.colormapPath, "/R+");
  EXPECT_TRUE(s.randomMode == RandomMode::kNotGiven);
  // With nothing after /C the message goes to the screen, but the command line still runs: Parse
  // returns true.
  EXPECT_TRUE(Parse({"/C"}));  // last: an error, the earlier path stays
  EXPECT_EQ(screenText, "Error, no colormap file specified with C parameter: using default colormap\n");
  EXPECT_EQ(s.colormapPath, "/R+");
}

// An unknown option ends the reading and yields the usage text. The arguments before it, a plain
// word and an empty one, do not end it.
TEST_F(OptionsTest, UnknownOptionsStopWithTheUsageText) {
  for (const char* bad : {"/Z", "/", "-", "/?"}) {
    screenText.clear();
    EXPECT_FALSE(Parse({"pic", "", bad, "/S0"})) << bad;
    EXPECT_EQ(screenText.find("Durediv Ededovovu 1.6 Usage:\n"), 0u);
    EXPECT_NE(screenText.find("/B-5,5,5,-5 /D0 /I- /M- /N-1 /S2 /R+ /X640,480\n"), std::string::npos);
  }
  // Options take effect as they are read. /S0 ahead of /Z has already lowered the screen level, so
  // the level-1 usage messages do not show; in the loop above /S0 came after the bad option and
  // was never reached.
  screenText.clear();
  EXPECT_FALSE(Parse({"/S0", "/Z"}));
  EXPECT_EQ(screenText, "");
}

TEST_F(OptionsTest, MatrixAndPngSwitchesGiveOneKindWhateverTheirOrder) {
  // The settings start as a bitmap, or as a PNG once --from's picture is
  // read; /M- gives back that picture, or the PNG --png asked for.
  const struct {
    OutputKind start;
    std::vector<std::string> args;
    OutputKind kind;
  } cases[] = {
      {OutputKind::kBitmap, {}, OutputKind::kBitmap},
      {OutputKind::kBitmap, {"/M+"}, OutputKind::kMatrix},
      {OutputKind::kBitmap, {"/M+", "/M-"}, OutputKind::kBitmap},
      {OutputKind::kBitmap, {"--png"}, OutputKind::kPng},
      {OutputKind::kBitmap, {"--png", "/M+", "/M-"}, OutputKind::kPng},
      {OutputKind::kBitmap, {"/M+", "/Mx", "--png"}, OutputKind::kPng},
      {OutputKind::kPng, {"/M+"}, OutputKind::kMatrix},
      {OutputKind::kPng, {"/M+", "/M-"}, OutputKind::kPng},
      {OutputKind::kMatrix, {"/M-"}, OutputKind::kBitmap},
      {OutputKind::kMatrix, {"/I+"}, OutputKind::kMatrix},
  };
  // The output starts as each row says, standing in for a picture already read. /M+ covers the
  // kind beneath it and /M- uncovers it again, so a PNG start comes back as a PNG. When the start
  // is itself a matrix there is no picture beneath, and /M- gives a bitmap.
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    engine.settings = EngineSettings{};
    engine.settings.output = c.start;
    EXPECT_TRUE(Parse(c.args)) << line;
    EXPECT_EQ(s.output, c.kind) << line << "from " << static_cast<int>(c.start);
  }
  // A matrix written over a picture's PNG leaves --min-score to the PNG's
  // checks: only a bitmap beneath it is refused.
  engine.settings = EngineSettings{};
  engine.settings.output = OutputKind::kPng;
  EXPECT_TRUE(Parse({"/M+", "/R+", "--min-score", "50"}));
  engine.settings = EngineSettings{};
  // The output is a matrix in this case and in the one before it, so the check cannot go by the
  // current kind alone. What decides is the kind /M- would bring back: here a bitmap, which has no
  // score.
  EXPECT_EQ(ParseAll({"/M+", "/R+", "--min-score", "50"}).error,
            "--min-score needs --png: only a PNG picture is scored");
}

// Builds the last usage line from a fresh EngineSettings, so changing a default without changing
// the usage text fails here.
TEST_F(OptionsTest, UsageTextEndsWithTheSettingsDefaults) {
  const EngineSettings d;
  const auto sign = [](bool on) { return on ? '+' : '-'; };
  char line[256];
  // The /R sign is "+" for kNotGiven as well as kOn, because a run with neither /R nor a map named
  // is a random one. Comparing with kOn would print "-" for the default.
  snprintf(line, sizeof line, "/B%g,%g,%g,%g /D%d /I%c /M%c /N%d /S%d /R%c /X%d,%d\n", d.left, d.right, d.top,
           d.bottom, d.diskLevel, sign(d.writeInfo), sign(d.output == OutputKind::kMatrix), d.countLimit, d.screenLevel,
           sign(d.randomMode != RandomMode::kOff), d.width, d.height);
  SendUsage(engine);
  const std::string heading = "The default parameters are:\n";
  const size_t at = screenText.find(heading);
  ASSERT_NE(at, std::string::npos) << screenText;
  // Compares everything after the heading, so the line must match exactly and nothing may follow
  // it.
  EXPECT_EQ(screenText.substr(at + heading.size()), line);
}

// --version and --help go to stdout and leave screenText empty, while the usage for an unknown
// word goes through the engine to the screen. Each of them ends the reading: the /Z after
// --version brings no usage text.
TEST_F(OptionsTest, VersionAndHelpArePrintedAndUnknownDoubleDashWordsGiveTheUsage) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(ParseAll({"/N3", "--version", "/Z"}).outcome, CommandOutcome::kDone);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("ombrith ") + kProgramVersion + "\n");
  EXPECT_EQ(screenText, "");

  testing::internal::CaptureStdout();
  // /S0 would silence messages sent through the engine, yet the help is still printed, since it
  // does not depend on the screen level.
  EXPECT_EQ(ParseAll({"/S0", "--help"}).outcome, CommandOutcome::kDone);
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(help.find("Durediv Ededovovu 1.6 Usage:\n"), 0u);
  for (const char* option : {"--png",
                             "--aa N",
                             "--from FILE",
                             "--seed N",
                             "--help",
                             "--version",
                             "--colour MODE",
                             "--palette NAME",
                             "--palette-speed X",
                             "--palette-offset X",
                             "--npy FILE",
                             "--frame auto",
                             "--video OUT",
                             "--zoom-to l,r,t,b or x,y,width",
                             "--seconds S",
                             "--fps F",
                             "--ease",
                             "--frames A:B",
                             "--neighbours",
                             "--min-score S",
                             "--rank FILE|FOLDER...",
                             "--rescore"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  for (const std::string_view name : GradientNames())
    EXPECT_NE(help.find(std::string(name)), std::string::npos) << name;
  // Each colour mode with its words, wherever the lines break.
  const std::string lineBreak = "\n              ";
  std::string unwrapped;
  // Joins wrapped lines so that a mode's description can be found as one string. Each line break
  // with its indent becomes one space; the index then moves on by the break's length less one,
  // because the loop's own ++at supplies the last step.
  for (size_t at = 0; at < help.size(); ++at) {
    const bool broken = help.compare(at, lineBreak.size(), lineBreak) == 0;
    unwrapped += broken ? ' ' : help[at];
    if (broken) at += lineBreak.size() - 1;
  }
  for (const ColourModeRow& row : kColourModes)
    EXPECT_NE(unwrapped.find(std::string(row.name) + " (" + row.help), std::string::npos) << row.name;
  EXPECT_EQ(screenText, "");

  // Near misses of real options must not be accepted as those options. The "--aa 9" behind each
  // would be refused if it were read, so kDone also shows that reading stopped at the unknown
  // word.
  for (const char* other : {"--versions", "--", "-version", "--pngs", "--color"}) {
    // The reset matters for more than tidiness: the earlier "/S0" is still in the settings and
    // would keep the usage text off the screen.
    engine.settings = EngineSettings{};
    screenText.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParseAll({other, "--aa", "9"}).outcome, CommandOutcome::kDone) << other;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << other;
    EXPECT_EQ(screenText.find("Durediv Ededovovu 1.6 Usage:\n"), 0u) << other;
  }
}

// Two kinds of rule are covered: values wrong in themselves, such as --aa 9, and options that do
// not go together, such as --aa without a picture to smooth. The second kind has to wait until all
// options are known, so "--aa=8 --png" runs although --png comes last.
TEST_F(OptionsTest, LongOptionValuesAreCheckedWhateverTheirOrder) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the error; nullptr: the command runs
  };
  // Bounds are tried on both sides: 4294967295, which is 2^32 - 1, is the largest seed and one
  // more is refused. For videos, 1000000 seconds at 10 frames a second and 100 seconds at 0.01 (a
  // single frame) both run, so length and rate are limited separately and not by the frames they
  // make.
  const Case cases[] = {
      {{"--png", "--aa", "3"}, nullptr},
      {{"--aa=8", "--png"}, nullptr},
      {{"--seed", "4294967295"}, nullptr},
      {{"--seed=0"}, nullptr},
      {{"--from", "old.png", "--aa", "2"}, nullptr},
      {{"--aa", "0", "--png"}, "--aa \"0\": needs a whole number from 1 to 8"},
      {{"--png", "--aa", "9"}, "--aa \"9\""},
      {{"--png", "--aa", "2x"}, "--aa \"2x\""},
      {{"--png", "--aa"}, "--aa needs a value"},
      {{"--aa", "2"}, "--aa needs --png"},
      {{"--seed", "4294967296"}, "--seed \"4294967296\": needs a whole number from 0 to 4294967295"},
      {{"--seed", "-1"}, "--seed \"-1\""},
      {{"--seed", " 5"}, "--seed \" 5\""},
      {{"--seed="}, "--seed \"\""},
      {{"--png", "/M+"}, "--png writes a picture, /M+ a text matrix"},
      {{"/M+", "--png"}, "--png writes a picture, /M+ a text matrix"},
      {{"--from", "old.png", "/M+", "--aa", "2"}, "--aa smooths a picture"},
      {{"--png=yes"}, "--png takes no value"},
      {{"--from="}, "--from needs a file name"},
      {{"--colour", "histogram", "--palette", "ember"}, nullptr},
      {{"--colour=cycle", "--palette-speed", "3", "--palette-offset=-7"}, nullptr},
      {{"--png", "--palette-speed", "0.25", "--palette-offset", "1e-3"}, nullptr},
      {{"--from", "old.png", "--palette-offset", "2.5"}, nullptr},
      {{"--colour", "smooth", "--png"}, nullptr},
      {{"--colour", "smoothly"}, "--colour \"smoothly\": needs cycle, smooth or histogram"},
      {{"--colour", ""}, "--colour \"\": needs cycle, smooth or histogram"},
      {{"--colour", "Cycle"}, "--colour \"Cycle\""},
      {{"--colour"}, "--colour needs a value"},
      {{"--palette", "nosuch"}, "--palette \"nosuch\": needs one of rainbow, "},
      {{"--palette="}, "--palette \"\""},
      {{"--palette-speed", "0"}, "--palette-speed \"0\": needs a decimal number above 0"},
      {{"--palette-speed", "-1"}, "--palette-speed \"-1\""},
      {{"--png", "--palette-speed", "inf"}, "--palette-speed \"inf\""},
      {{"--png", "--palette-offset", "nan"}, "--palette-offset \"nan\": needs a decimal number"},
      {{"--png", "--palette-offset", "1e999"}, "--palette-offset \"1e999\""},
      {{"--png", "--palette-offset", " 1"}, "--palette-offset \" 1\""},
      {{"--png", "--palette-offset", "1,5"}, "--palette-offset \"1,5\""},
      {{"--png", "--palette-offset="}, "--palette-offset \"\""},
      {{"--palette-offset", "0.5"}, "not whole blends colours and needs --png"},
      {{"--colour", "histogram", "--palette-speed", "1.5"}, "needs --png"},
      // The option that blends is the one named, not another the user did not give.
      {{"/FUIESNULXLARA", "/X64,48", "--colour", "smooth"}, "--colour smooth blends colours and needs --png"},
      {{"--palette-speed", "2.5", "--palette-offset", "3"},
       "--palette-speed that is not whole blends colours"},
      {{"--palette-speed", "2", "--palette-offset", "0.5"},
       "--palette-offset that is not whole blends colours"},
      // --min-score keeps the finds of a random run; a run of one map has none.
      {{"--png", "/N3", "--min-score", "60"}, nullptr},
      {{"/R+", "/FUIESNULXLARA", "--png", "--min-score", "60"}, nullptr},
      {{"--from", "old.png", "/R+", "--png", "--min-score", "60"}, nullptr},
      {{"--png", "/F", "--min-score", "60"}, nullptr},  // no code: a random run
      {{"--png", "/FUIESNULXLARA", "--min-score", "60"},
       "--min-score keeps the finds of a random run, and /F renders one map"},
      {{"/R-", "--min-score=60", "/FUIESNULXLARA", "--png"}, "/F renders one map"},
      {{"--min-score", "60", "/FUIESNULXLARA"}, "/F renders one map"},
      {{"--from", "old.png", "--min-score", "60"}, "--from renders its picture's map"},
      {{"--from", "old.png", "--neighbours", "--min-score", "60"}, "--neighbours renders the maps near one"},
      {{"/M+", "--colour", "histogram"}, "/M+ writes a text matrix"},
      {{"/C", "c.map", "--palette", "moss"}, "--palette and /C both choose the colours"},
      {{"--npy="}, "--npy needs a file name"},
      {{"--ease", "--from", "a.png"}, "need --video"},
      {{"--video", "v.MP4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0"}, nullptr},
      {{"--video", "v.mkv"}, "--video \"v.mkv\": needs a file name ending in .mp4 or .webm"},
      {{"--video", "mp4"}, "--video \"mp4\""},
      {{"--video", "v.mp4", "--zoom-to", "0,1,1,0"}, "--video needs --from"},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA"}, "--video needs --zoom-to"},
      {{"--ease=1"}, "--ease takes no value"},
      {{"--zoom-to", "1,2,-3"}, "--zoom-to \"1,2,-3\""},
      {{"--zoom-to", "1,2"}, "--zoom-to \"1,2\""},
      {{"--zoom-to", "1,2,3,4,5"}, "--zoom-to \"1,2,3,4,5\""},
      {{"--zoom-to", "1,,2,3"}, "--zoom-to \"1,,2,3\""},
      {{"--frames", "-1:3"}, "--frames \"-1:3\""},
      {{"--frames", "3"}, "--frames \"3\""},
      {{"--seconds", "nan"}, "--seconds \"nan\": needs a decimal number above 0"},
      {{"--fps", "-30"}, "--fps \"-30\""},
      // A length and a rate each in bounds by itself, whatever the frames
      // they make together.
      {{"--seconds", "1e300", "--fps", "1e-300"},
       "--seconds \"1e300\": needs a decimal number above 0 and at most "
       "1000000"},
      {{"--fps", "1e-300", "--seconds", "1e300"},
       "--fps \"1e-300\": needs a decimal number from 0.01 to 1000"},
      {{"--seconds", "1000000.5"}, "--seconds \"1000000.5\""},
      {{"--fps", "0.0099"}, "--fps \"0.0099\""},
      {{"--fps", "1000.5"}, "--fps \"1000.5\""},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "--seconds",
        "1000000", "--fps", "10"},
       nullptr},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "--seconds", "100",
        "--fps", "0.01"},
       nullptr},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "--fps", "1000"},
       nullptr},
      {{"--quality", "lossless", "--from", "a.png"}, "need --video"},
      {{"--quality", "Web"}, "--quality \"Web\": needs web|high|lossless"},
      {{"--quality"}, "--quality needs a value"},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "/X63,47"},
       "--video needs an even width and height of 2 or more"},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "/X63,47",
        "--quality=high"},
       nullptr},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "/X0,47",
        "--quality", "lossless"},
       "--video needs a width and height of 1 or more"},
      {{"--frame", "Auto"}, "--frame \"Auto\": needs auto"},
      {{"--frame"}, "--frame needs a value"},
      {{"--from", "old.png", "--neighbours", "/R-", "/X160,120", "/FKJNXBNCBWHEQ"}, nullptr},
      {{"--neighbours", "/FKJNXBNCBWHEQ", "--png"}, "--neighbours needs --from FILE"},
      {{"/Oone", "--neighbours", "--from", "old.png"}, "/O gives them one name"},
      {{"--neighbours", "--from", "old.png", "/R+"}, "/R+ asks for a random run"},
      {{"/M+", "--from", "old.png", "--neighbours"}, "/M+ a text matrix"},
      {{"--shard", "1/4", "--seed", "7", "/N20"}, nullptr},
      {{"--shard", "1/4", "--seed", "7", "/R+", "/FKJNXBNCBWHEQ"}, nullptr},
      {{"--shard", "1/4", "/N20"}, "--shard needs --seed S"},
      {{"--shard", "1/4", "--seed", "7", "/FKJNXBNCBWHEQ"}, "this run renders one picture"},
      {{"--shard", "0/2", "--from", "old.png", "--neighbours", "/X160,120", "/FKJNXBNCBWHEQ"},
       "--neighbours renders the maps near one"},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "--shard", "3/4"},
       nullptr},
      {{"--video", "v.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0", "--shard", "3/4",
        "--frames", "0:3"},
       "--frames names them"},
  };
  for (const Case& c : cases) {
    // A seed, a shard or a map code left from an earlier row would satisfy or break the rules of
    // the next one, so each row starts from the defaults.
    engine.settings = EngineSettings{};
    const ParsedCommand parsed = ParseAll(c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    if (c.error == nullptr) {
      EXPECT_EQ(parsed.outcome, CommandOutcome::kRun) << line << parsed.error;
    } else {
      EXPECT_EQ(parsed.outcome, CommandOutcome::kRefused) << line;
      // The expected text may sit anywhere in the error, so a row can name just the part that
      // tells its rule from others. The outcome is checked apart from it, since a search for text
      // alone would not prove a refusal.
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << line << "gave: " << parsed.error;
    }
  }
}

// Long options are mixed with the slash ones here, to show that each reaches its own field and
// that neither form disturbs the other.
TEST_F(OptionsTest, LongOptionsSetTheirFieldsAndOldOptionsKeepTheirWays) {
  ASSERT_TRUE(Parse({"--png", "--aa", "4", "--seed", "123", "/X10,20"}));
  EXPECT_EQ(s.output, OutputKind::kPng);
  EXPECT_EQ(s.smoothing, 4);
  EXPECT_EQ(s.seed, 123);
  EXPECT_EQ(s.width, 10);

  engine.settings = EngineSettings{};
  engine.settings.palette = CycleColours{};  // as --from gives a picture's own colours
  engine.settings.useColormap = true;
  // The settings first hold both a picture's own colours and a colormap, and --palette has to
  // clear the two of them; otherwise the named palette would compete with colours already there.
  // The value "-30" is taken as a number although it starts with a dash.
  ASSERT_TRUE(Parse({"--png", "--colour", "histogram", "--palette-speed", "0.1", "--palette-offset", "-30",
                     "--palette", "dusk", "--npy", "c.npy", "--frame=auto"}));
  EXPECT_EQ(s.colouring, (Colouring{ColourMode::kHistogram, 0.1, -30.0}));
  EXPECT_EQ(s.paletteName, "dusk");
  EXPECT_FALSE(s.palette) << "a named palette recolours a picture";
  EXPECT_FALSE(s.useColormap);
  EXPECT_EQ(s.npyPath, "c.npy");
  EXPECT_TRUE(s.autoFrame);

  // C takes the next argument whatever it is, a long option too.
  engine.settings = EngineSettings{};
  // /C swallows "--from", so no source picture is set. "x.png" is then left as a plain argument,
  // which does not stop the run.
  const ParsedCommand parsed = ParseAll({"/C", "--from", "x.png"});
  EXPECT_EQ(parsed.outcome, CommandOutcome::kRun);
  EXPECT_EQ(parsed.fromPath, "");
  EXPECT_EQ(s.colormapPath, "--from");
}

// Follows one full set of video options into the plan. /B is given, so the start is exactly that
// view. Two seconds at 12.5 frames a second make 25 frames, numbered 0 to 24, so --frames 3:24
// runs up to the last one; both ends are included.
TEST_F(OptionsTest, VideoOptionsPlanTheFramesFromThePicturesView) {
  const ParsedCommand parsed =
      ParseAll({"/FUIESNULXLARA", "--from", "a.png", "/X64,48", "/B-2,2,1.5,-1.5", "--video=v.webm",
                "--zoom-to", "0,1,1,0", "--seconds", "2", "--fps", "12.5", "--ease", "--frames", "3:24"});
  ASSERT_EQ(parsed.outcome, CommandOutcome::kRun) << parsed.error;
  EXPECT_EQ(parsed.video.path, "v.webm");
  EXPECT_TRUE(parsed.video.ease);
  EXPECT_EQ(parsed.videoPlan.start, (ViewBounds{-2, 2, 1.5, -1.5}));
  // Widened to 4:3 about its centre.
  EXPECT_NEAR(parsed.videoPlan.end.left, -1.0 / 6, 1e-15);
  EXPECT_NEAR(parsed.videoPlan.end.right, 7.0 / 6, 1e-15);
  EXPECT_EQ(parsed.videoPlan.end.top, 1);
  EXPECT_EQ(parsed.videoPlan.end.bottom, 0);
  EXPECT_TRUE(parsed.videoPlan.widened);
  EXPECT_EQ(parsed.videoPlan.count, 25);
  EXPECT_EQ(parsed.videoPlan.first, 3);
  EXPECT_EQ(parsed.videoPlan.last, 24);
  EXPECT_EQ(s.width, 64) << "the other options keep their ways";

  engine.settings = EngineSettings{};
  // No length or rate is given, so the 300 frames come from the defaults. Counting starts at 0,
  // which makes 299 the last frame and 300 one too many. The target uses the other form, a centre
  // and a width.
  const ParsedCommand point = ParseAll({"/FUIESNULXLARA", "--from", "a.png", "--video", "v.mp4", "--zoom-to",
                                        "0.5,-0.25,0.5", "--frames", "3:300"});
  EXPECT_EQ(point.outcome, CommandOutcome::kRefused);
  EXPECT_EQ(point.error,
            "--frames 3:300: needs first:last with first <= last <= 299 (the video has 300 frames, "
            "counted from 0)");
}

// The start view must fit the shape of the video without distorting the picture or losing part of
// it. At 80 by 36, a view 3 high needs a width of 3 * 80 / 36, about 6.67, in place of the
// picture's 4. An explicit /B switches this off.
TEST_F(OptionsTest, AVideoOfAnotherAspectWidensThePicturesViewAboutItsCentreAndTakesBAsGiven) {
  // The --from picture as the second pass finds it: 4 x 3 of the plane at
  // 64 x 48, square pixels.
  const ViewBounds own{-1.5, 2.5, 1, -2};
  struct Case {
    std::vector<std::string> args;
    bool widened;
    ViewBounds start;  // when not widened: exactly this
  };
  const Case cases[] = {
      {{}, false, own},
      {{"/X128,96"}, false, own},                           // the picture's aspect: its view to the bit
      {{"/X80,36"}, true, {}},                              // wider: more of the plane left and right
      {{"/X36,80"}, true, {}},                              // taller: more above and below
      {{"/X80,36", "/B-1,1,1,-1"}, false, {-1, 1, 1, -1}},  // /B: the start as given
  };
  for (const Case& c : cases) {
    engine.settings = EngineSettings{};
    // These fields are set before ParseAll because it copies the picture's view and size from
    // them. The case's own /X and /B come later, through the arguments, and so count as changes to
    // that picture.
    engine.settings.left = own.left, engine.settings.right = own.right;
    engine.settings.top = own.top, engine.settings.bottom = own.bottom;
    engine.settings.width = 64, engine.settings.height = 48;
    std::vector<std::string> args = {"/FUIESNULXLARA", "--from",           "a.png",     "--video", "v.mp4",
                                     "--zoom-to",      "1.3,2.1,0.2,-0.4", "--quality", "lossless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ParsedCommand parsed = ParseAll(args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    ASSERT_EQ(parsed.outcome, CommandOutcome::kRun) << line << parsed.error;
    EXPECT_EQ(parsed.video.quality, VideoQuality::kLossless);
    const VideoPlan& plan = parsed.videoPlan;
    EXPECT_EQ(plan.startWidened, c.widened) << line;
    // Top is the larger value of the plane's vertical axis, so the height is top less bottom and
    // comes out positive.
    const double width = plan.start.right - plan.start.left, height = plan.start.top - plan.start.bottom;
    if (!c.widened) {
      EXPECT_EQ(plan.start, c.start) << line;
    } else {
      // The picture's pixel shape (square) at the video's size, about its
      // centre, holding all of its view.
      EXPECT_NEAR(height / width, static_cast<double>(s.height) / s.width, 1e-12) << line;
      EXPECT_NEAR((plan.start.left + plan.start.right) / 2, 0.5, 1e-12) << line;
      EXPECT_NEAR((plan.start.top + plan.start.bottom) / 2, -0.5, 1e-12) << line;
      // The view may not shrink in either direction, apart from rounding, and must really grow in
      // at least one. The looser 1e-9 in the second part keeps a rounding error from passing as
      // growth.
      EXPECT_TRUE(width >= 4 - 1e-12 && height >= 3 - 1e-12 && (width > 4 + 1e-9 || height > 3 + 1e-9))
          << line;
    }
    // The end of the start's aspect, about the centre asked for.
    EXPECT_NEAR((plan.end.top - plan.end.bottom) / (plan.end.right - plan.end.left), height / width, 1e-12)
        << line;
    // The target spans 1.3 to 2.1, with its middle at 1.7. Its shape follows the start view and
    // not the pixel size: with /B-1,1,1,-1 the start is square, so the end must be square too,
    // even in an 80 by 36 video.
    EXPECT_NEAR((plan.end.left + plan.end.right) / 2, 1.7, 1e-12) << line;
  }
}

// The quiet pass exists to learn the --from path before the real reading, so whatever it meets
// must stay unsaid: the help, the usage, and the message for a /C with no argument after it. The
// outcomes are the same as in a speaking pass.
TEST_F(OptionsTest, AQuietPassFindsTheSourcePictureWithoutAWord) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(ParseAll({"--help"}, false).outcome, CommandOutcome::kDone);
  EXPECT_EQ(ParseAll({"/Z"}, false).outcome, CommandOutcome::kDone);
  const ParsedCommand parsed = ParseAll({"/X8,8", "--from=a.png", "/C"}, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(screenText, "");
  EXPECT_EQ(parsed.outcome, CommandOutcome::kRun);
  EXPECT_EQ(parsed.fromPath, "a.png");
}

// Pairs whole command lines with their outcome and command. Where two requests compete, the rows
// show which wins: a video beats --neighbours in either position, while between --help and a
// refused value the first one read decides.
TEST_F(OptionsTest, EachCommandComesOutOfParsingWhateverTheOrder) {
  struct Case {
    std::vector<std::string> args;
    CommandOutcome outcome;
    Command command;  // for kRun
  };
  const std::vector<std::string> video = {"/FUIESNULXLARA", "--from",    "a.png",  "--video",
                                          "v.mp4",          "--zoom-to", "0,1,1,0"};
  std::vector<std::string> videoAndNeighbours = video;
  videoAndNeighbours.insert(videoAndNeighbours.begin(), "--neighbours");
  const Case cases[] = {
      {{}, CommandOutcome::kRun, Command::kRun},
      {{"/FUIESNULXLARA", "--png"}, CommandOutcome::kRun, Command::kRun},
      {{"--from", "a.png", "--neighbours"}, CommandOutcome::kRun, Command::kNeighbours},
      {{"--neighbours", "/X8,6", "--from=a.png"}, CommandOutcome::kRun, Command::kNeighbours},
      {video, CommandOutcome::kRun, Command::kVideo},
      // A video is made instead of any run, the neighbours' too.
      {videoAndNeighbours, CommandOutcome::kRun, Command::kVideo},
      {{"--rank", "x.png"}, CommandOutcome::kRun, Command::kRank},
      {{"/S0", "--rescore", "-s1", "--rank", "x.png"}, CommandOutcome::kRun, Command::kRank},
      {{"--site", "site", "finds", "--help"}, CommandOutcome::kRun, Command::kSite},
      {{"--site", "site"}, CommandOutcome::kRefused, Command::kRun},
      {{"--site"}, CommandOutcome::kRefused, Command::kRun},
      {{"--site=site", "finds"}, CommandOutcome::kRefused, Command::kRun},
      // What comes first decides: a value refused, or --help, ends the reading.
      {{"--help", "--aa", "9"}, CommandOutcome::kDone, Command::kRun},
      {{"--aa", "9", "--help"}, CommandOutcome::kRefused, Command::kRun},
      {{"/Z", "--help"}, CommandOutcome::kDone, Command::kRun},
      {{"--version", "--neighbours=1"}, CommandOutcome::kDone, Command::kRun},
      {{"--neighbours=1", "--version"}, CommandOutcome::kRefused, Command::kRun},
      // --rank only after nothing but /Sn and --rescore; elsewhere it, and
      // --rescore, are options the program does not know.
      {{"--rank"}, CommandOutcome::kRefused, Command::kRun},
      {{"/S1", "--rescore", "--rank"}, CommandOutcome::kRefused, Command::kRun},
      {{"--png", "--rank", "x.png"}, CommandOutcome::kDone, Command::kRun},
      {{"pic", "--rank", "x.png"}, CommandOutcome::kDone, Command::kRun},
      {{"/X8,6", "--rank", "x.png"}, CommandOutcome::kDone, Command::kRun},
      {{"--rank=x.png"}, CommandOutcome::kDone, Command::kRun},
      {{"--rescore=1", "--rank", "x.png"}, CommandOutcome::kDone, Command::kRun},
      {{"--rescore"}, CommandOutcome::kDone, Command::kRun},
      {{"--rescore", "/S0"}, CommandOutcome::kDone, Command::kRun},
      {{"--aa", "9", "--rank", "x.png"}, CommandOutcome::kRefused, Command::kRun},
  };
  for (const Case& c : cases) {
    engine.settings = EngineSettings{};
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    // Several rows print the help or the version. The capture keeps that out of the test's own
    // output, and the text is thrown away because other tests check it.
    testing::internal::CaptureStdout();
    const ParsedCommand parsed = ParseAll(c.args);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(parsed.outcome, c.outcome) << line << parsed.error;
    // For the other outcomes the command means nothing, so the kRun in those rows of the table is
    // only a filler and is not compared.
    if (c.outcome == CommandOutcome::kRun) {
      EXPECT_EQ(parsed.command, c.command) << line;
    }
  }
}

// The argument after --site is the folder even when it starts with a dash, and the rest are
// sources. None of them is read as an option, so "/Z" brings no usage text and "--rank" does not
// change the command.
TEST_F(OptionsTest, SiteTakesItsFolderAndEveryArgumentAfterIt) {
  const ParsedCommand parsed = ParseAll({"--site", "-site", "a", "/Z", "--rank"});
  ASSERT_EQ(parsed.command, Command::kSite);
  EXPECT_EQ(parsed.site.folder, "-site");
  EXPECT_EQ(parsed.site.sources, (std::vector<std::string>{"a", "/Z", "--rank"}));
}

// Everything behind --rank is a path, "--help" and a second "--rank" included. The options that
// belong to it must therefore stand in front.
TEST_F(OptionsTest, RankTakesEveryArgumentAfterItAndTheLevelAndRescoreBeforeIt) {
  ParsedCommand parsed = ParseAll({"--rank", "a.png", "/Z", "--help", "-", "--rank"});
  ASSERT_EQ(parsed.command, Command::kRank);
  EXPECT_EQ(parsed.rank.paths, (std::vector<std::string>{"a.png", "/Z", "--help", "-", "--rank"}));
  EXPECT_FALSE(parsed.rank.rescore);
  EXPECT_EQ(parsed.rank.screenLevel, EngineSettings{}.screenLevel);
  EXPECT_EQ(screenText, "");

  // The level is given twice and the later one wins: "/S0" and then "-s7" leave 7.
  parsed = ParseAll({"/S0", "--rescore", "-s7", "--rank", "folder"});
  ASSERT_EQ(parsed.command, Command::kRank);
  EXPECT_EQ(parsed.rank.paths, std::vector<std::string>{"folder"});
  EXPECT_TRUE(parsed.rank.rescore);
  EXPECT_EQ(parsed.rank.screenLevel, 7);

  parsed = ParseAll({"--rank"});
  EXPECT_EQ(parsed.error, "--rank needs files or folders");
}

namespace {

/// The long options the manual page names. It writes their dashes as "\-":
/// "\-\-palette\-speed".
std::set<std::string> LongOptionsInManual() {
  std::ifstream file(MANUAL_PAGE);
  std::stringstream manual;
  manual << file.rdbuf();
  // The text needs a variable of its own: the regex iterators point into it, and a temporary
  // string would be gone after the statement that made it.
  const std::string text = manual.str();
  // Matches two escaped dashes and a word, then further words each behind one escaped dash.
  // "\-\-palette\-speed" is matched whole, and replacing each "\-" by "-" turns it into
  // "--palette-speed".
  const std::regex escaped(R"(\\-\\-[a-z]+(\\-[a-z]+)*)");
  std::set<std::string> named;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), escaped); it != std::sregex_iterator(); ++it)
    named.insert(std::regex_replace(it->str(), std::regex(R"(\\-)"), "-"));
  return named;
}

/// The long options --help lists: the first word of each line that starts
/// with "--".
std::set<std::string> LongOptionsInHelp(const std::string& help) {
  std::set<std::string> listed;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 tests only the start of the line, so indented lines that mention an
    // option do not count. A line without a space is taken whole, since find then returns npos.
    if (line.rfind("--", 0) == 0) listed.insert(line.substr(0, line.find(' ')));
  }
  return listed;
}

}  // namespace

// Compares three lists in both directions through the table of names: an option missing from the
// help or the manual fails, and so does a name in either that the table lacks.
TEST_F(OptionsTest, EveryLongOptionIsInTheHelpAndTheManualAndTheyNameNoOther) {
  testing::internal::CaptureStdout();
  // The outcome is kept and checked only after the capture has ended. A failed ASSERT returns from
  // the test at once and would otherwise leave stdout captured.
  const CommandOutcome outcome = ParseAll({"--help"}).outcome;
  const std::set<std::string> inHelp = LongOptionsInHelp(testing::internal::GetCapturedStdout());
  ASSERT_EQ(outcome, CommandOutcome::kDone);
  const std::set<std::string> inManual = LongOptionsInManual();
  ASSERT_FALSE(inManual.empty()) << MANUAL_PAGE;

  const std::vector<std::string> names = LongOptionNames();
  const std::set<std::string> table(names.begin(), names.end());
  // A set drops duplicates, so it is smaller than the list when a name occurs twice.
  EXPECT_EQ(table.size(), names.size()) << "a long option has two rows";
  for (const std::string& name : table) {
    EXPECT_EQ(inHelp.count(name), 1u) << name << " is not in --help";
    EXPECT_EQ(inManual.count(name), 1u) << name << " is not in the manual";
  }
  for (const std::string& name : inHelp) EXPECT_EQ(table.count(name), 1u) << "--help lists " << name;
  for (const std::string& name : inManual) EXPECT_EQ(table.count(name), 1u) << "the manual names " << name;
}

// Shards count from 0, so "2/4" is the third part. The shares fit 10 * i / 4 rounded down: part 2
// begins at 5 and ends just before 7, giving frames 5 and 6. They are contiguous and differ in
// size by at most one frame.
TEST_F(OptionsTest, AShardOfAVideoIsItsContiguousShareUnderAPartName) {
  const auto planOf = [this](const std::string& shard) {
    engine.settings = EngineSettings{};
    return ParseAll({"--video", "dir.v/zoom.mp4", "--from", "a.png", "/FUIESNULXLARA", "--zoom-to", "0,1,1,0",
                     "--seconds", "1", "--fps", "10", "--shard", shard})
        .videoPlan;
  };
  // Ten frames in four parts: 0-1, 2-4, 5-6, 7-9.
  const VideoPlan third = planOf("2/4");
  EXPECT_EQ(third.path, "dir.v/zoom.part-2-of-4.mp4");
  EXPECT_EQ(std::make_pair(third.first, third.last), std::make_pair(int64_t{5}, int64_t{6}));
  EXPECT_FALSE(third.noFrames);
  EXPECT_EQ(planOf("3/4").last, 9);
  // The part number is padded to the width of the highest index, so that names sort in order: 12
  // parts end at 11 and need two digits. The dot in the folder "dir.v" above is not taken for the
  // start of an extension.
  EXPECT_EQ(planOf("3/12").path, "dir.v/zoom.part-03-of-12.mp4");
  // With more parts than frames some parts are empty: 10 * 1 / 12 rounds down to 0, so part 0 ends
  // where it begins. noFrames says so, as first and last cannot express an empty range with both
  // ends included.
  EXPECT_TRUE(planOf("0/12").noFrames);
  // A hundred parts end at index 99, so two digits are enough although the total has three.
  // Without an extension the part name is simply added at the end.
  EXPECT_EQ(ShardPartName("noextension", Shard{0, 100}), "noextension.part-00-of-100");
}
