#include "windowed/parameters/field_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(FieldTextTest, FieldsReadOnlyWhenWhollyANumber) {
  struct Case {
    const char* text;
    std::optional<double> asDouble;
    std::optional<int32_t> asSigned;
    std::optional<uint32_t> asUnsigned;
  } cases[] = {
      {"640", 640, 640, 640u},
      {"  -5 ", -5, -5, std::nullopt},
      {"+7", 7, 7, 7u},
      {"0.125", 0.125, std::nullopt, std::nullopt},
      {"1e3", 1000, std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt, std::nullopt},
      {"4294967295", 4294967295.0, std::nullopt, 4294967295u},
      {"4294967296", 4294967296.0, std::nullopt, std::nullopt},
      {"-2147483648", -2147483648.0, INT32_MIN, std::nullopt},
      {"1 2", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadDoubleField(c.text), c.asDouble) << '"' << c.text << '"';
    EXPECT_EQ(ReadSignedField(c.text), c.asSigned) << '"' << c.text << '"';
    EXPECT_EQ(ReadUnsignedField(c.text), c.asUnsigned) << '"' << c.text << '"';
  }
}

TEST(FieldTextTest, ShownDoublesReadBackUnchanged) {
  EXPECT_EQ(ShowDoubleField(-5), "-5");
  EXPECT_EQ(ShowDoubleField(0.1), "0.1");
  EXPECT_EQ(ShowDoubleField(0.123456789), "0.123456789");
  // A zoom's bound, 0.1 + 0.2, needs 17 digits to read back.
  EXPECT_EQ(ShowDoubleField(0.1 + 0.2), "0.30000000000000004");
  for (double v : {0.1, -1.2345678901234, 1e-300, 123456789012345.0, 0.1 + 0.2, -1.0 / 3}) {
    EXPECT_EQ(ReadDoubleField(ShowDoubleField(v)), v) << v;
  }
}

}  // namespace
