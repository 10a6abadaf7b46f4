/*
 * Writes the header on construction, then the rows as raw bytes, either in sequence or, for
 * counts, at a computed offset. The methods share ok_: a failed write or seek, a row of the wrong
 * kind or one too many clears it, nothing here sets it again, and Append then writes nothing.
 * Finish also fails when rows are missing.
 */
#include "engine/files/npy_writer.h"

#include <cstring>

namespace {

constexpr char kMagic[] = "\x93NUMPY";
// Leaves out the zero that ends the literal.
constexpr size_t kMagicLength = 6;
/// Magic, the version's two bytes and the header length's two.
constexpr size_t kPreambleLength = kMagicLength + 2 + 2;

// Bytes need no byte order, hence the bar; floats are declared little-endian, as WriteRow stores
// them.
const char* TypeOf(NpyWriter::Values values) { return values == NpyWriter::Values::kCounts ? "|u1" : "<f4"; }

size_t BytesPerValue(NpyWriter::Values values) { return values == NpyWriter::Values::kCounts ? 1 : 4; }

int64_t NotNegative(int64_t size) { return size > 0 ? size : 0; }

}  // namespace

std::string NpyHeader(int64_t height, int64_t width, NpyWriter::Values values) {
  std::string dictionary = std::string("{'descr': '") + TypeOf(values) +
                           "', 'fortran_order': False, 'shape': (" + std::to_string(NotNegative(height)) +
                           ", " + std::to_string(NotNegative(width)) + "), }";
  // Spaces, then the line feed that ends the header at the alignment.
  const size_t unpadded = kPreambleLength + dictionary.size() + 1;
  // The outer remainder makes the padding 0, not a whole alignment, when the length already fits.
  dictionary.append((kNpyAlignment - unpadded % kNpyAlignment) % kNpyAlignment, ' ');
  dictionary.push_back('\n');
  const size_t length = dictionary.size();  // well below 65536: a version 1.0 length
  std::string header(kMagic, kMagicLength);
  header += '\x01';
  // Added as a single char, since a string literal would end at this zero.
  header += '\x00';
  // Low byte first: a length of 300 gives 44, then 1.
  header += static_cast<char>(length & 0xFF);
  header += static_cast<char>(length >> 8);
  return header + dictionary;
}

NpyWriter::NpyWriter(FILE* out, int64_t height, int64_t width, Values values)
    : out_(out), height_(NotNegative(height)), width_(NotNegative(width)), values_(values) {
  if (values_ == Values::kPositions) littleEndian_.resize(static_cast<size_t>(width_) * 4);
  const std::string header = NpyHeader(height_, width_, values_);
  headerLength_ = static_cast<int64_t>(header.size());
  Append(header.data(), header.size());
}

bool NpyWriter::Append(const void* bytes, size_t length) {
  if (ok_ && length > 0 && fwrite(bytes, 1, length, out_) != length) ok_ = false;
  return ok_;
}

bool NpyWriter::WriteRow(const uint8_t* counts) {
  if (values_ != Values::kCounts || rowsWritten_ >= height_) return ok_ = false;
  ++rowsWritten_;
  return Append(counts, static_cast<size_t>(width_) * BytesPerValue(values_));
}

bool NpyWriter::WriteRowAt(int64_t row, const uint8_t* counts) {
  if (values_ != Values::kCounts || row < 0 || row >= height_ || rowsWritten_ >= height_) return ok_ = false;
  ++rowsWritten_;
  // A count takes one byte, so with a header of 128 bytes and width 10, row 3 starts at 158.
  if (ok_ && fseeko(out_, static_cast<off_t>(headerLength_ + row * width_), SEEK_SET) != 0) ok_ = false;
  return Append(counts, static_cast<size_t>(width_));
}

bool NpyWriter::WriteRow(const float* positions) {
  if (values_ != Values::kPositions || rowsWritten_ >= height_) return ok_ = false;
  ++rowsWritten_;
  for (int64_t c = 0; c < width_; ++c) {
    uint32_t bits;
    // Shifting the bits gives the same file on any host: 1.0f is 0x3F800000, stored as 00 00 80
    // 3F.
    std::memcpy(&bits, &positions[c], 4);
    for (int b = 0; b < 4; ++b)
      littleEndian_[static_cast<size_t>(c) * 4 + b] = static_cast<uint8_t>(bits >> (8 * b));
  }
  return Append(littleEndian_.data(), littleEndian_.size());
}

bool NpyWriter::Finish() {
  // A grid of height 0 is whole with its header alone.
  if (rowsWritten_ != height_) ok_ = false;
  if (ok_ && (fflush(out_) != 0 || ferror(out_))) ok_ = false;
  return ok_;
}
