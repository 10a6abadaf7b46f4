#include "windowed/parameters/parameter_set.h"
#include "windowed/test_support/scratch_folder_test.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The file the dialog's defaults give, line by line.
constexpr const char* kDefaultsFile = "-5\n-5\n5\n5\n0\n0\n1\n0\n0\n2\n-1\n\n0\n480\n640\n\n0\n\n";

FormValues Sample() {
  FormValues f = DefaultFormValues();
  f.bottomBound = -1.5;
  f.leftBound = 0.125;
  f.rightBound = 2;
  f.topBound = 1e-7;
  f.infoBox = 1;
  f.matlabBox = 1;
  f.randomBox = 0;
  f.limitBox = 1;
  f.diskLevelIndex = 1;
  f.screenLevelIndex = 0;
  f.maximumNumber = 3;
  f.outputFile = "/tmp/My Pictures/a.bmp";
  f.outputToFileBox = 1;
  f.height = 200;
  f.width = 4000000000u;
  f.specificFractal = "ABCDEFGHIJKL";
  f.colormapBox = 1;
  f.colormapFile = " leading and trailing blanks ";
  return f;
}

TEST(ParameterSetTest, DefaultsGiveTheEighteenLines) {
  EXPECT_EQ(FormatParameterSet(DefaultFormValues()), kDefaultsFile);
}

TEST(ParameterSetTest, BoundsAreWrittenWithSixSignificantDigits) {
  struct Case {
    double value;
    const char* line;
  } cases[] = {
      {-5, "-5"},      {0.1, "0.1"}, {0.123456789, "0.123457"}, {1234567, "1.23457e+06"},
      {1e-7, "1e-07"}, {-0.0, "-0"},
  };
  for (const Case& c : cases) {
    FormValues f = DefaultFormValues();
    f.bottomBound = c.value;
    const std::string text = FormatParameterSet(f);
    EXPECT_EQ(text.substr(0, text.find('\n')), c.line) << c.value;
  }
}

TEST(ParameterSetTest, SavedFormLoadsBackWhole) {
  const FormValues saved = Sample();
  FormValues loaded;
  EXPECT_EQ(ParseParameterSet(FormatParameterSet(saved), loaded), kParameterSetItems);
  EXPECT_EQ(loaded, saved);
}

TEST(ParameterSetTest, BoundKeepsSixDigitsThroughSaveAndLoad) {
  FormValues f = DefaultFormValues();
  f.leftBound = 0.123456789;
  FormValues loaded;
  ParseParameterSet(FormatParameterSet(f), loaded);
  EXPECT_EQ(loaded.leftBound, 0.123457);
}

TEST(ParameterSetTest, CarriageReturnLineEndsReadLikeLineFeeds) {
  std::string text = FormatParameterSet(Sample());
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  FormValues loaded;
  EXPECT_EQ(ParseParameterSet(crlf, loaded), kParameterSetItems);
  EXPECT_EQ(loaded, Sample());
}

TEST(ParameterSetTest, HandMadeFilesReadByTheReadingRules) {
  struct Case {
    const char* name;
    std::string text;
    int items;
    FormValues expected;
  };
  const FormValues start = Sample();
  auto with = [&](auto change) {
    FormValues f = start;
    change(f);
    return f;
  };
  const Case cases[] = {
      {"blanks after the maximum number become the output file",
       "1\n2\n3\n4\n0\n0\n1\n0\n0\n2\n7   \n9\n480\n640\n\n0\n\n", 18, with([](FormValues& f) {
         f.bottomBound = 1, f.leftBound = 2, f.rightBound = 3, f.topBound = 4;
         f.infoBox = 0, f.matlabBox = 0, f.randomBox = 1, f.limitBox = 0;
         f.diskLevelIndex = 0, f.screenLevelIndex = 2, f.maximumNumber = 7;
         f.outputFile = "   ";
         f.outputToFileBox = 9, f.height = 480, f.width = 640;
         // Each text takes the empty rest of a number's line, then the
         // empty line after it.
         f.specificFractal = "";
         f.colormapBox = 0;
         f.colormapFile = "";
       })},
      {"blanks between numbers do no harm",
       "  1 \n\t2\n3   \n4\n0\n0\n1\n0\n0\n2\n-1\nout\n0 \n480\n640\nABC\n1\nmap\n", 18,
       with([](FormValues& f) {
         f.bottomBound = 1, f.leftBound = 2, f.rightBound = 3, f.topBound = 4;
         f.infoBox = 0, f.matlabBox = 0, f.randomBox = 1, f.limitBox = 0;
         f.diskLevelIndex = 0, f.screenLevelIndex = 2, f.maximumNumber = -1;
         f.outputFile = "out", f.outputToFileBox = 0, f.height = 480, f.width = 640;
         f.specificFractal = "ABC", f.colormapBox = 1, f.colormapFile = "map";
       })},
      {"a file that ends early leaves the rest alone", "9\n8\n", 2,
       with([](FormValues& f) { f.bottomBound = 9, f.leftBound = 8; })},
      {"a word where a number belongs stops the reading", "1\n2\nthree\n4\n", 2,
       with([](FormValues& f) { f.bottomBound = 1, f.leftBound = 2; })},
      {"a negative height stops the reading", "1\n2\n3\n4\n0\n0\n1\n0\n0\n2\n-1\nout\n0\n-480\n640\n\n0\n\n",
       13, with([](FormValues& f) {
         f.bottomBound = 1, f.leftBound = 2, f.rightBound = 3, f.topBound = 4;
         f.infoBox = 0, f.matlabBox = 0, f.randomBox = 1, f.limitBox = 0;
         f.diskLevelIndex = 0, f.screenLevelIndex = 2, f.maximumNumber = -1;
         f.outputFile = "out", f.outputToFileBox = 0;
       })},
      {"a number too large for its kind stops the reading", "1\n2\n3\n4\n99999999999\n", 4,
       with([](FormValues& f) { f.bottomBound = 1, f.leftBound = 2, f.rightBound = 3, f.topBound = 4; })},
      {"numbers read their longest prefix: 12abc gives 12, then abc fails", "12abc\n", 1,
       with([](FormValues& f) { f.bottomBound = 12; })},
      {"a file without its last line leaves the colormap file alone",
       "-5\n-5\n5\n5\n0\n0\n1\n0\n0\n2\n-1\n\n0\n480\n640\n\n0\n", 17, with([](FormValues& f) {
         const std::string colormapFile = f.colormapFile;
         f = DefaultFormValues();
         f.colormapFile = colormapFile;
       })},
      {"an empty file reads nothing", "", 0, start},
  };
  for (const Case& c : cases) {
    FormValues f = start;
    EXPECT_EQ(ParseParameterSet(c.text, f), c.items) << c.name;
    EXPECT_EQ(f, c.expected) << c.name;
  }
}

TEST(ParameterSetTest, LongTextLinesAreReadWholeAndCutToTheirFields) {
  FormValues f = DefaultFormValues();
  f.outputFile = std::string(700, 'o');
  f.specificFractal = std::string(300, 's');
  f.colormapFile = std::string(400, 'c');
  FormValues loaded;
  EXPECT_EQ(ParseParameterSet(FormatParameterSet(f), loaded), kParameterSetItems);
  EXPECT_EQ(loaded.outputFile, std::string(kOutputFileChars, 'o'));
  EXPECT_EQ(loaded.specificFractal, std::string(kSpecificFractalChars, 's'));
  EXPECT_EQ(loaded.colormapFile, std::string(kColormapFileChars, 'c'));
  // The items after the long lines stay in step.
  EXPECT_EQ(loaded.outputToFileBox, 0);
  EXPECT_EQ(loaded.height, 480u);
  EXPECT_EQ(loaded.width, 640u);
}

TEST(ParameterSetTest, TextWithALineEndIsWrittenUpToIt) {
  FormValues f = DefaultFormValues();
  f.outputFile = "first\nsecond";
  FormValues loaded;
  EXPECT_EQ(ParseParameterSet(FormatParameterSet(f), loaded), kParameterSetItems);
  EXPECT_EQ(loaded.outputFile, "first");
  EXPECT_EQ(loaded.width, 640u);
}

class ParameterSetFileTest : public ScratchFolderTest {};

TEST_F(ParameterSetFileTest, WrittenFileReadsBack) {
  const std::string path = folder_ + "/job.kvp";
  ASSERT_TRUE(WriteParameterSetFile(path, Sample()));
  FormValues loaded;
  ASSERT_TRUE(ReadParameterSetFile(path, loaded));
  EXPECT_EQ(loaded, Sample());
}

TEST_F(ParameterSetFileTest, FilesThatCannotBeUsedAreRefused) {
  const FormValues before = Sample();
  FormValues f = before;
  EXPECT_FALSE(ReadParameterSetFile(folder_ + "/missing.kvp", f));
  EXPECT_FALSE(ReadParameterSetFile(folder_, f));  // a folder opens but cannot be read
  EXPECT_EQ(f, before);
  EXPECT_FALSE(WriteParameterSetFile(folder_ + "/no/such/folder.kvp", f));
  EXPECT_FALSE(WriteParameterSetFile(folder_, f));
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(WriteParameterSetFile("/dev/full", f));  // a full disk is not success
  }
}

TEST_F(ParameterSetFileTest, FileWhereNotOneItemReadsIsNoParameterSet) {
  // The start of a PNG picture, of a bitmap, and an empty file.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20", 20);
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"picture.png", png, "Holds no parameter set"},
      {"picture.bmp", std::string("BM6\x10\0\0", 6) + std::string(100, '\0'), "Holds no parameter set"},
      {"empty.kvp", "", "Holds no parameter set"},
      {"blank.kvp", " \n\r\n\t\n", "Holds no parameter set"},
      {"large.kvp", FormatParameterSet(Sample()) + std::string(kParameterSetMaxBytes, '\n'),
       "Larger than 65536 bytes"},
  };
  for (const auto& c : cases) {
    const FormValues before = Sample();
    FormValues f = before;
    std::string reason;
    EXPECT_FALSE(ReadParameterSetFile(Write(c.name, c.text), f, &reason)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
    EXPECT_EQ(f, before) << c.name;
  }
  std::string reason;
  FormValues f = Sample();
  EXPECT_FALSE(ReadParameterSetFile(folder_ + "/missing.kvp", f, &reason));
  EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(ParameterSetFileTest, FileWhoseFirstItemsReadLoadsThem) {
  FormValues f = Sample();
  std::string reason = "untouched";
  EXPECT_TRUE(ReadParameterSetFile(Write("part.kvp", "7\n8\n\x89PNG\n"), f, &reason));
  EXPECT_EQ(reason, "untouched");
  FormValues expected = Sample();
  expected.bottomBound = 7;
  expected.leftBound = 8;
  EXPECT_EQ(f, expected);
  // The largest file allowed still loads.
  const std::string saved = FormatParameterSet(DefaultFormValues());
  const std::string padded = saved + std::string(kParameterSetMaxBytes - saved.size(), ' ');
  EXPECT_TRUE(ReadParameterSetFile(Write("padded.kvp", padded), f));
  EXPECT_EQ(f, DefaultFormValues());
}

}  // namespace
