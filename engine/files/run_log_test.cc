/*
 * Checks what reaches the screen and what reaches the log on disk. Most tests drive a run through
 * the engine, from BeginRun to EndRun, and then compare screenText with the file. Disk copies wait
 * in the log's buffer, so a test that wants the whole log reads it after EndRun, while the buffer
 * test reads it in mid-run to see when writes happen. The test of two runs at once leaves the
 * engine out and calls OpenRun, Send and CloseRun itself.
 */
#include "engine/files/run_log.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "engine/finds/engine.h"
#include "engine/finds/test_support.h"

class RunLogTest : public EngineTest {
 protected:
  // Gives only what is on disk: text still in the buffer is missing from it.
  std::string Log() { return ReadFile("OmbrithLog.txt"); }

  /// Has a random run write one-pixel pictures without a word, inside the
  /// run that is open, so that only the banner and summary reach the log.
  void WriteQuietPictures(int32_t pictures) {
    // The settings are put back before the run ends, as the summary has to pass the levels again.
    const EngineSettings kept = engine.settings;
    engine.settings.screenLevel = engine.settings.diskLevel = 0;
    engine.settings.width = engine.settings.height = 1;
    engine.settings.countLimit = pictures;
    engine.RunRandom();
    engine.settings = kept;
  }
};

// Pairs are taken from the left: in "%%%" the first two signs become one and the third stays,
// which gives "%%". A single "%" is left alone.
TEST_F(RunLogTest, ScreenShowsDoubledPercentOnceWhileTheLogKeepsIt) {
  engine.settings.diskLevel = 1;
  engine.BeginRun("OmbrithLog.txt", 0);
  screenText.clear();
  engine.LogMessage("Each '.' is 10%% Complete:", kNormal);
  engine.LogMessage("odd % and %%% stay", kNormal);
  engine.EndRun();
  // The two messages are 25 and 17 characters on the screen, 42 together; the cut leaves out the
  // summary that EndRun adds.
  EXPECT_EQ(screenText.substr(0, 42), "Each '.' is 10% Complete:odd % and %% stay");
  EXPECT_NE(Log().find("Each '.' is 10%% Complete:odd % and %%% stay"), std::string::npos);
}

// A message passes when the setting is at least its level, 1 for normal and 2 for testing. So -48
// silences like 0, and 17 lets both through like 2.
TEST_F(RunLogTest, LevelsFilterScreenAndDiskApart) {
  const struct {
    int32_t screen, disk;
    bool normalOnScreen, testingOnScreen, normalInLog, testingInLog;
  } cases[] = {
      {2, 0, true, true, false, false},
      {1, 1, true, false, true, false},
      {0, 2, false, false, true, true},
      {-48, 17, false, false, true, true},
  };
  for (const auto& c : cases) {
    // The log is appended to, so text from the case before would be found again in this one.
    remove("OmbrithLog.txt");
    engine.settings.screenLevel = c.screen;
    engine.settings.diskLevel = c.disk;
    engine.BeginRun("OmbrithLog.txt", 0);
    screenText.clear();
    engine.LogMessage("<normal>", kNormal);
    engine.LogMessage("<testing>", kTesting);
    engine.EndRun();
    const std::string log = Log();
    EXPECT_EQ(screenText.find("<normal>") != std::string::npos, c.normalOnScreen) << c.screen;
    EXPECT_EQ(screenText.find("<testing>") != std::string::npos, c.testingOnScreen) << c.screen;
    EXPECT_EQ(log.find("<normal>") != std::string::npos, c.normalInLog) << c.disk;
    EXPECT_EQ(log.find("<testing>") != std::string::npos, c.testingInLog) << c.disk;
    // The summary is sent at the normal level, so it follows the same rule as "<normal>".
    EXPECT_EQ(log.find("Done.\n") != std::string::npos, c.disk >= 1) << c.disk;
  }
}

TEST_F(RunLogTest, BannerAndSummaryFormOneBlockPerRun) {
  engine.settings.diskLevel = 2;
  for (int run = 0; run < 2; ++run) {
    engine.BeginRun("OmbrithLog.txt", 0);
    WriteQuietPictures(3);
    engine.EndRun();
  }
  const std::string time = "[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n";
  const std::string block = "Durediv Ededovovu 1.6 Starting Up On " + time +
                            "Durediv Ededovovu 1.6 Terminating On " + time +
                            "Program ran for [0-9]+ seconds\nProgram generated 3 fractal\\(s\\)\n"
                            "Average Speed: [0-9.]+ spf\nDone.\n";
  // The match covers the entire log, so a stray message from the quiet pictures would fail it, and
  // so would a picture count that ran on from the first run into the second.
  EXPECT_TRUE(std::regex_match(Log(), std::regex(block + block))) << Log();
  // The two copies can be equal because neither banner nor summary holds a doubled percent sign.
  EXPECT_EQ(screenText, Log());
}

TEST_F(RunLogTest, RunWithoutPicturesReportsAnUnguardedAverage) {
  engine.BeginRun("OmbrithLog.txt", 0);
  engine.EndRun();
  EXPECT_NE(screenText.find("Program generated 0 fractal(s)\nAverage Speed: "), std::string::npos);
  // Time is counted in whole seconds: a run within one second divides 0 by 0 and shows nan, while
  // one that crosses into the next divides 1 by 0 and shows inf.
  EXPECT_TRUE(screenText.find("nan spf") != std::string::npos ||
              screenText.find("inf spf") != std::string::npos)
      << screenText;
}

// Opening for appending creates the file whatever the disk level is; the level only keeps messages
// out of the buffer, so nothing is written at the end.
TEST_F(RunLogTest, DiskLevelZeroStillCreatesTheLogAndLeavesOldTextAlone) {
  engine.BeginRun("OmbrithLog.txt", 0);
  engine.EndRun();
  EXPECT_TRUE(FileExists("OmbrithLog.txt"));
  EXPECT_EQ(Log(), "");
  WriteFile("OmbrithLog.txt", "earlier run\n");
  engine.BeginRun("OmbrithLog.txt", 0);
  engine.EndRun();
  EXPECT_EQ(Log(), "earlier run\n");
}

TEST_F(RunLogTest, MessagesOutsideARunReachTheScreenOnly) {
  engine.settings.diskLevel = 2;
  engine.LogMessage("before", kNormal);
  EXPECT_EQ(screenText, "before");
  EXPECT_FALSE(FileExists("OmbrithLog.txt"));
}

TEST_F(RunLogTest, LogThatCannotBeOpenedOrWrittenLetsTheRunGoOnAndIsReported) {
  std::filesystem::create_directory("folder");
  // This device can be opened, but each write to it fails for lack of space, which sets a write
  // failure apart from an open failure.
  std::filesystem::create_symlink("/dev/full", "full.txt");
  // A log that was asked for (disk level 1 or more) and is lost is reported:
  // an open failure under the banner, a write failure after the summary.
  const struct {
    const char* path;
    int32_t disk;
    std::string underBanner, afterSummary;
  } cases[] = {
      {"no/such/folder/OmbrithLog.txt", 2,
       "Error: could not open log file no/such/folder/OmbrithLog.txt - No such file or directory\n", ""},
      {"folder", 1, "Error: could not open log file folder - Is a directory\n", ""},
      {"folder", 0, "", ""},
      {"full.txt", 1, "", "Error: could not write log file full.txt - No space left on device\n"},
      {"full.txt", 0, "", ""},
  };
  for (const auto& c : cases) {
    const std::string where = std::string(c.path) + " at disk level " + std::to_string(c.disk);
    engine.settings.diskLevel = c.disk;
    screenText.clear();
    engine.BeginRun(c.path, 0);
    engine.LogMessage("still shown\n", kNormal);
    engine.EndRun();
    const size_t bannerEnd = screenText.find('\n') + 1;
    // The 12 is the length of "still shown\n", so the error has to stand directly between the
    // banner and the first message.
    EXPECT_EQ(screenText.substr(bannerEnd, c.underBanner.size() + 12), c.underBanner + "still shown\n")
        << where;
    const size_t done = screenText.find("Done.\n");
    ASSERT_NE(done, std::string::npos) << where;
    EXPECT_EQ(screenText.substr(done + 6), c.afterSummary) << where;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(RunLogTest, LogIsWrittenInWholeLinesWhenTheBufferOverflowsAndAtTheEnd) {
  engine.settings.diskLevel = 1;
  engine.settings.screenLevel = 0;
  engine.BeginRun("OmbrithLog.txt", 0);
  // The banner's length varies with nothing but is measured all the same, from the bytes on disk
  // plus those still buffered, so that fill can be sized to the last free byte.
  const size_t banner = Log().size() + engine.Log().used;
  EXPECT_EQ(Log(), "");
  // A message that fills the buffer exactly is stored without a write.
  const std::string fill = std::string(kLogBufferSize - banner - 1, 'x') + "\n";
  engine.LogMessage(fill.c_str(), kNormal);
  EXPECT_EQ(Log(), "");
  // The next does not fit: the buffer, whole lines, is written first.
  engine.LogMessage("Each '.' is 10%% Complete:", kNormal);
  // The new text has no line end but the full buffer ends with one, so all 16384 bytes go out and
  // the text starts the empty buffer.
  EXPECT_EQ(Log().size(), kLogBufferSize);
  // Progress dots continue a line over many messages. Whenever they no
  // longer fit, only the lines before them are written; the line in
  // progress waits for its end, so the log on disk always ends a line.
  std::string sent = "Each '.' is 10%% Complete:";
  for (int line = 0; line < 400; ++line) {
    for (int dot = 0; dot < 99; ++dot) engine.LogMessage(".", kNormal);
    // Each seventh message ends the line of dots and adds a whole line of its own, so a message
    // with line ends inside it also meets a nearly full buffer at times.
    engine.LogMessage(line % 7 == 0 ? "\nWriting...ABCDEFGHIJKL.BMP\n" : "\n", kNormal);
    sent += std::string(99, '.') + (line % 7 == 0 ? "\nWriting...ABCDEFGHIJKL.BMP\n" : "\n");
    const std::string now = Log();
    ASSERT_EQ(now.back(), '\n') << "after line " << line << ", " << now.size() << " bytes";
  }
  // The loop sends over 40000 bytes after the first 16384, and no more than 16384 can still be
  // waiting, so more than 40000 are on disk.
  EXPECT_GT(Log().size(), kLogBufferSize * 2);
  // A line longer than the buffer cannot wait for its end.
  const std::string huge(kLogBufferSize * 2, 'z');
  // The "y" is the start of the long line: it has to come out directly before the z's, after the
  // whole lines that were waiting.
  engine.LogMessage("y", kNormal);
  engine.LogMessage(huge.c_str(), kNormal);
  engine.LogMessage("\n", kNormal);
  engine.EndRun();
  const std::string log = Log();
  EXPECT_EQ(log.substr(banner, fill.size() + sent.size()), fill + sent);
  EXPECT_NE(log.find(sent + "y" + huge + "\nDurediv"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 6), "Done.\n");
}

TEST_F(RunLogTest, TwoRunsAppendingToOneLogAtOnceKeepEveryLineWhole) {
  // Two runs (two threads here, two programs in use) append to one log,
  // each line sent in pieces as a run sends it. Every line on disk must be
  // one run's line, whole.
  constexpr int kLines = 20000;
  // Each run has its own RunLog, and so its own buffer and open file; the file on disk is all they
  // share.
  const auto run = [](char name) {
    RunLog log;
    const MessageSink messages{0, 1, {}, &log};
    const time_t start = OpenRun(log, "OmbrithLog.txt", 0, messages);
    // A line is 52 bytes in 16 messages, so 20000 lines make 1040000 bytes and overflow the buffer
    // dozens of times, often in the middle of a line.
    for (int i = 0; i < kLines; ++i) {
      char number[16];
      snprintf(number, sizeof number, "%05d", i);
      messages.Send(std::string(1, name).c_str(), kNormal);
      messages.Send(" line ", kNormal);
      messages.Send(number, kNormal);
      messages.Send(": Each '.' is 10%% Complete:", kNormal);
      for (int dot = 0; dot < 11; ++dot) messages.Send(".", kNormal);
      messages.Send("\n", kNormal);
    }
    CloseRun(log, start, 0, messages);
  };
  std::thread a(run, 'A'), b(run, 'B');
  a.join();
  b.join();
  std::ifstream in("OmbrithLog.txt");
  std::string line;
  int lines = 0;
  const std::regex whole("[AB] line [0-9]{5}: Each '\\.' is 10%% Complete:\\.{11}");
  while (std::getline(in, line)) {
    // Banner and summary lines of both runs lie among the others and are not counted.
    if (line.rfind("Durediv", 0) == 0 || line.rfind("Program", 0) == 0 || line.rfind("Average", 0) == 0 ||
        line == "Done.")
      continue;
    ASSERT_TRUE(std::regex_match(line, whole)) << "line " << lines << " is torn: " << line;
    ++lines;
  }
  // The pattern alone would pass if lines were lost; the count shows that all 40000 arrived.
  EXPECT_EQ(lines, 2 * kLines);
}

// Time 0 is Thu Jan 01 1970 in UTC, but still Wed Dec 31 1969 in zones west of it, so both are
// accepted.
TEST(LocalTimeText, IsTwentyFourEnglishCharactersAndALineEnd) {
  const std::string text = LocalTimeText(0).text;
  EXPECT_EQ(text.size(), 25u);
  EXPECT_TRUE(std::regex_match(text, std::regex("(Wed|Thu) (Dec|Jan) (31|01) [0-9:]{8} 19(69|70)\n")));
}
