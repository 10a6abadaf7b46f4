/*
 * Small arrays go through NpyWriter into temporary files, and the bytes are read back with header
 * and data checked apart. Contents brings the stream into memory, and DictionaryOf checks the
 * header's frame and hands on the offset at which the data starts. Header text is also checked
 * alone, for sizes far too large to write. The failing cases end in a false result from the
 * writer, and the tests close their streams themselves after its last call.
 */
#include "engine/files/npy_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

/// Everything written to file so far.
std::string Contents(FILE* file) {
  // The flush pushes out what stdio still buffers; the rewind leaves the position at the start, so
  // this is called only after the writer's last row.
  fflush(file);
  rewind(file);
  std::string text;
  // c is an int so that a data byte of 0xFF stays distinct from EOF.
  for (int c; (c = getc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

/// Checks the header's frame as the format requires and returns its
/// dictionary text without the padding; headerLength gets the whole size.
std::string DictionaryOf(const std::string& file, size_t& headerLength) {
  EXPECT_EQ(file.substr(0, 8), std::string("\x93NUMPY\x01\x00", 8));
  // A 16-bit length, low byte first, counting what follows the first 10 bytes. Bytes 76 00 give
  // 118, so the data starts at 128, a multiple of 64. The casts keep a byte of 0x80 or more from
  // being sign-extended.
  const size_t length = static_cast<uint8_t>(file[8]) | static_cast<uint8_t>(file[9]) << 8;
  headerLength = 10 + length;
  EXPECT_EQ(headerLength % 64, 0u);
  EXPECT_EQ(file[headerLength - 1], '\n');
  std::string dictionary = file.substr(10, length - 1);
  while (!dictionary.empty() && dictionary.back() == ' ') dictionary.pop_back();
  return dictionary;
}

TEST(NpyWriter, CountsFollowAHeaderGivingTheirShape) {
  FILE* file = tmpfile();
  NpyWriter writer(file, 3, 5, NpyWriter::Values::kCounts);
  const uint8_t rows[3][5] = {{0, 1, 2, 3, 4}, {128, 127, 119, 120, 0}, {5, 5, 5, 5, 5}};
  for (const auto& row : rows) EXPECT_TRUE(writer.WriteRow(row));
  EXPECT_TRUE(writer.Finish());
  const std::string contents = Contents(file);
  fclose(file);
  size_t headerLength = 0;
  EXPECT_EQ(DictionaryOf(contents, headerLength),
            "{'descr': '|u1', 'fortran_order': False, 'shape': (3, 5), }");
  // One byte a count, 3 x 5 = 15, with nothing between or after the rows. This must stop the test
  // on a mismatch, as memcmp would read past a shorter string.
  ASSERT_EQ(contents.size(), headerLength + 15);
  EXPECT_EQ(std::memcmp(contents.data() + headerLength, rows, 15), 0);
}

TEST(NpyWriter, PositionsAreLittleEndianFloats) {
  FILE* file = tmpfile();
  NpyWriter writer(file, 2, 2, NpyWriter::Values::kPositions);
  // -0.0f equals 0.0f under ==, so only a comparison of bytes, as below, notices a lost sign.
  const float rows[2][2] = {{1.5f, 128.0f}, {0.1f, -0.0f}};
  for (const auto& row : rows) EXPECT_TRUE(writer.WriteRow(row));
  EXPECT_TRUE(writer.Finish());
  const std::string contents = Contents(file);
  fclose(file);
  size_t headerLength = 0;
  EXPECT_EQ(DictionaryOf(contents, headerLength),
            "{'descr': '<f4', 'fortran_order': False, 'shape': (2, 2), }");
  ASSERT_EQ(contents.size(), headerLength + 16);
  // 1.5f is 0x3FC00000: bytes 00 00 C0 3F.
  EXPECT_EQ(contents.substr(headerLength, 4), std::string("\x00\x00\xC0\x3F", 4));
  for (int i = 0; i < 4; ++i) {
    uint32_t bits = 0;
    // Built from the highest byte down, so the result does not depend on this machine's byte
    // order: 00 00 C0 3F becomes 0x3F, 0x3FC0, then 0x3FC00000.
    for (int b = 3; b >= 0; --b) bits = bits << 8 | static_cast<uint8_t>(contents[headerLength + 4 * i + b]);
    float value;
    std::memcpy(&value, &bits, 4);
    EXPECT_EQ(std::memcmp(&value, &rows[i / 2][i % 2], 4), 0) << i;
  }
}

TEST(NpyWriter, HeadersOfAnySizeEndAtTheAlignment) {
  for (auto [height, width] : std::vector<std::pair<int64_t, int64_t>>{
           {0, 0}, {1, 1}, {480, 640}, {9999999, 12345678}, {int64_t{1} << 40, 3}, {-5, 7}}) {
    for (auto values : {NpyWriter::Values::kCounts, NpyWriter::Values::kPositions}) {
      const std::string header = NpyHeader(height, width, values);
      size_t headerLength = 0;
      const std::string dictionary = DictionaryOf(header, headerLength);
      EXPECT_EQ(headerLength, header.size());
      // Only the height is negative in these cases (-5 must print as 0), so the width is expected
      // unchanged.
      EXPECT_NE(dictionary.find("'shape': (" + std::to_string(height > 0 ? height : 0) + ", " +
                                std::to_string(width) + "), }"),
                std::string::npos)
          << dictionary;
    }
  }
}

TEST(NpyWriter, RowsMustMatchTheShapeAndTheKind) {
  const uint8_t counts[2] = {1, 2};
  const float positions[2] = {1, 2};
  {
    FILE* file = tmpfile();
    NpyWriter writer(file, 2, 2, NpyWriter::Values::kCounts);
    EXPECT_TRUE(writer.WriteRow(counts));
    EXPECT_FALSE(writer.Finish());  // a row short
    fclose(file);
  }
  {
    FILE* file = tmpfile();
    NpyWriter writer(file, 1, 2, NpyWriter::Values::kCounts);
    EXPECT_TRUE(writer.WriteRow(counts));
    EXPECT_FALSE(writer.WriteRow(counts));  // a row too many
    // The one row due was written, yet the refused extra row still fails the whole file.
    EXPECT_FALSE(writer.Finish());
    fclose(file);
  }
  {
    FILE* file = tmpfile();
    NpyWriter writer(file, 1, 2, NpyWriter::Values::kCounts);
    // The float overload is chosen at compile time, so the mismatch with kCounts can only be
    // caught when it runs.
    EXPECT_FALSE(writer.WriteRow(positions));  // positions into counts
    fclose(file);
  }
}

TEST(NpyWriter, AFullDiskFailsTheFile) {
  // This device can be opened, but writes to it fail for lack of space. Two bytes may sit in the
  // stdio buffer until a flush, so WriteRow's result is left unchecked and Finish must report the
  // failure.
  FILE* full = fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  NpyWriter writer(full, 1, 2, NpyWriter::Values::kCounts);
  const uint8_t counts[2] = {1, 2};
  writer.WriteRow(counts);
  EXPECT_FALSE(writer.Finish());
  fclose(full);
}

}  // namespace

TEST(NpyWriter, RowsWrittenBottomFirstLandWhereTheyBelong) {
  FILE* file = tmpfile();
  NpyWriter writer(file, 3, 4, NpyWriter::Values::kCounts);
  const uint8_t rows[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 128}};
  // Row 2 comes first and belongs 2 x 4 = 8 bytes into the data, beyond what the file holds by
  // then.
  for (int r = 2; r >= 0; --r) EXPECT_TRUE(writer.WriteRowAt(r, rows[r]));
  EXPECT_TRUE(writer.Finish());
  const std::string contents = Contents(file);
  fclose(file);
  size_t headerLength = 0;
  EXPECT_EQ(DictionaryOf(contents, headerLength),
            "{'descr': '|u1', 'fortran_order': False, 'shape': (3, 4), }");
  EXPECT_EQ(contents.substr(headerLength), std::string(reinterpret_cast<const char*>(rows), sizeof rows));

  // A row outside the array, or one row too many, fails the file.
  FILE* other = tmpfile();
  NpyWriter bad(other, 1, 4, NpyWriter::Values::kCounts);
  EXPECT_FALSE(bad.WriteRowAt(1, rows[0]));
  EXPECT_FALSE(bad.Finish());
  fclose(other);
}
