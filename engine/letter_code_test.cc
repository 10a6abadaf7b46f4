/*
 * Checks letter codes in both directions and the file names built from them. Decoding folds lower
 * case and takes 77, the character code of "M", from each character to get k in tenths; encoding
 * truncates, so a code can change when read and written again. The file name tests vary the
 * fixture's settings.
 */
#include "engine/letter_code.h"

#include <cstring>
#include <string>

#include "engine/test_support.h"

namespace {

std::string CodeOf(const char* text) {
  // The string copies the text before the temporary LetterCode holding it dies at the end of the
  // statement.
  return EncodeLetters(DecodeLetters(text, strlen(text))).text;
}

}  // namespace

TEST(EncodeLetters, WritesEveryValueOfTheRangeAsTheRoundingGivesIt) {
  // k = -7 and -6 land just below their integers: "E" and "F", never "G".
  const std::string written = "ABCDEEFHIJKLMNOPQRSTUVWXY";
  for (int k = -12; k <= 12; ++k) {
    CoefficientSet set;
    set.a[0] = CoefficientOf(k);
    EXPECT_EQ(EncodeLetters(set).text[0], written[k + 12]) << "k = " << k;
  }
}

TEST(EncodeLetters, AllZeroSetIsTwelveMsAndAPeriod) {
  EXPECT_STREQ(EncodeLetters(CoefficientSet{}).text, "MMMMMMMMMMMM.");
}

// A second trip can change a code again: "G" is k = -6 and comes back as "F", which is k = -7 and
// comes back as "E".
TEST(DecodeLetters, RoundTripsCodesAsTheSystemWritesThem) {
  const struct {
    const char* text;
    const char* code;
  } cases[] = {
      {"MMMMMMMMMMMM", "MMMMMMMMMMMM."},
      {"mmmmmmmmmmmm", "MMMMMMMMMMMM."},
      {"ABCDEFGHIJKL", "ABCDEEFHIJKL."},
      {"FGFGFGFGFGFG", "EFEFEFEFEFEF."},
      {"YYY", "YYYMMMMMMMMM."},                        // short: the rest is zero
      {"kjnxbncbwheq", "KJNXBNCBWHEQ."},               // lower case folds
      {"QRJATYDIMOEUXYZ", "QRJATYDIMOEU."},            // past twelve is not read
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOf(c.text), c.code) << c.text;
}

TEST(DecodeLetters, DecodesAnyCharacterByTheSameRule) {
  // "Z" is 90, so k = 13, one past the range the search letters cover; "0" is 48, so k = -29.
  EXPECT_EQ(DecodeLetters("Z", 1).a[0], 1.3);
  EXPECT_EQ(DecodeLetters("0", 1).a[0], -2.9000000000000004);
  // The comparison is exact: 12 x 0.1 gives this double, while 12 / 10 would give 1.2.
  EXPECT_EQ(DecodeLetters("YYY", 3).a[2], 1.2000000000000002);
  EXPECT_EQ(DecodeLetters("YYY", 2).a[2], 0.0);  // length limits the read
  // Bytes above 127 count as negative.
  EXPECT_EQ(DecodeLetters("\xC8", 1).a[0], CoefficientOf(-56 - 77));
}

class FileNames : public EngineTest {};

TEST_F(FileNames, OutputNameAppliesUnlessRandomModeIsOnWithoutALimitOfOne) {
  const CoefficientSet zero;
  const struct {
    const char* outputName;
    int32_t randomMode, countLimit;
    bool matrix;
    const char* expected;
  } cases[] = {
      {"", kRandomNotGiven, -1, false, "MMMMMMMMMMMM.BMP"},
      {"", kRandomOff, -1, true, "MMMMMMMMMMMM.MAT"},
      {"pic", kRandomNotGiven, -1, false, "pic"},
      {"pic", kRandomOn, 1, false, "pic"},
      {"pic", kRandomOn, -1, false, "MMMMMMMMMMMM.BMP"},
      {"pic", kRandomOn, 2, true, "MMMMMMMMMMMM.MAT"},
      {"pic", kRandomOff, 5, true, "pic"},
  };
  for (const auto& c : cases) {
    SetField(settings.outputName, c.outputName);
    settings.randomMode = c.randomMode;
    settings.countLimit = c.countLimit;
    // A name that applies is used as it stands, with no extension added even for a matrix;
    // otherwise the set's letter code is used.
    EXPECT_STREQ(ImageFileName(zero, c.matrix, settings).text, c.expected) << c.outputName << " " << c.randomMode;
    EXPECT_STREQ(InfoFileName(zero).text, "MMMMMMMMMMMM.TXT");
  }
}

TEST_F(FileNames, LongestOutputNameIsKeptWhole) {
  // One character of kOutputNameSize is left for the terminator, so SetField has to drop "cut".
  const std::string longName(kOutputNameSize - 1, 'n');
  SetField(settings.outputName, (longName + "cut").c_str());
  EXPECT_EQ(std::string(ImageFileName(CoefficientSet{}, false, settings).text), longName);
}
