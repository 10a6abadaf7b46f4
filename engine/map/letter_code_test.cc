#include "engine/map/letter_code.h"

#include <cstring>
#include <string>

#include "engine/finds/test_support.h"

namespace {

std::string CodeOf(const char* text) { return EncodeLetters(DecodeLetters(text, strlen(text))).text; }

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

TEST(DecodeLetters, RoundTripsCodesAsTheSystemWritesThem) {
  const struct {
    const char* text;
    const char* code;
  } cases[] = {
      {"MMMMMMMMMMMM", "MMMMMMMMMMMM."},
      {"mmmmmmmmmmmm", "MMMMMMMMMMMM."},
      {"ABCDEFGHIJKL", "ABCDEEFHIJKL."},
      {"FGFGFGFGFGFG", "EFEFEFEFEFEF."},
      {"YYY", "YYYMMMMMMMMM."},              // short: the rest is zero
      {"kjnxbncbwheq", "KJNXBNCBWHEQ."},     // lower case folds
      {"QRJATYDIMOEUXYZ", "QRJATYDIMOEU."},  // past twelve is not read
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOf(c.text), c.code) << c.text;
}

TEST(DecodeLetters, DecodesAnyCharacterByTheSameRule) {
  EXPECT_EQ(DecodeLetters("Z", 1).a[0], 1.3);
  EXPECT_EQ(DecodeLetters("0", 1).a[0], -2.9000000000000004);
  EXPECT_EQ(DecodeLetters("YYY", 3).a[2], 1.2000000000000002);
  EXPECT_EQ(DecodeLetters("YYY", 2).a[2], 0.0);  // length limits the read
  // Bytes above 127 count as negative.
  EXPECT_EQ(DecodeLetters("\xC8", 1).a[0], CoefficientOf(-56 - 77));
}
