#include "engine/files/buffered_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

/// A buffer with a guard byte after its capacity, writing into a tmpfile.
class WriterTest : public testing::Test {
 protected:
  void SetUp() override { stream_ = tmpfile(); }
  void TearDown() override { fclose(stream_); }
  void Append(const std::string& bytes) {
    BufferedWriter(bytes.data(), bytes.size(), stream_, buffer_, used_, kCapacity);
  }
  std::string Written() {
    fflush(stream_);
    std::string bytes(static_cast<size_t>(ftell(stream_)), '\0');
    rewind(stream_);
    const size_t n = fread(bytes.data(), 1, bytes.size(), stream_);
    bytes.resize(n);
    fseek(stream_, 0, SEEK_END);
    return bytes;
  }
  static constexpr size_t kCapacity = 8;
  FILE* stream_ = nullptr;
  char buffer_[kCapacity + 1] = {0, 0, 0, 0, 0, 0, 0, 0, '#'};
  size_t used_ = 0;
};

}  // namespace

TEST_F(WriterTest, ExactFitStaysInTheBufferUntilTheNextByte) {
  Append("abc");
  Append("defgh");  // fills the buffer exactly: nothing is written yet
  EXPECT_EQ(used_, 8u);
  EXPECT_EQ(Written(), "");
  Append("i");  // no longer fits: the full buffer goes out first
  EXPECT_EQ(Written(), "abcdefgh");
  EXPECT_EQ(used_, 1u);
  EXPECT_EQ(buffer_[8], '#');
}

TEST_F(WriterTest, EmptyDataChangesNothing) {
  Append("ab");
  Append("");
  EXPECT_EQ(used_, 2u);
  EXPECT_EQ(Written(), "");
}

TEST_F(WriterTest, DataLongerThanTheBufferGoesStraightThroughInOrder) {
  Append("xy");
  Append("0123456789ABC");
  EXPECT_EQ(Written(), "xy0123456789ABC");
  EXPECT_EQ(used_, 0u);
  EXPECT_EQ(buffer_[8], '#');
  Append("z");
  EXPECT_EQ(used_, 1u);
}
