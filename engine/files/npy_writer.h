// The raw values of a picture as a NumPy .npy file (format version 1.0): a
// height x width array in C order, row 0 the top row, written row by row so
// that memory does not grow with the height.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/// The header of a .npy file: magic, version 1.0, its length and the
/// description of the array, padded with spaces and a line feed so that the
/// data starts at a multiple of kNpyAlignment.
constexpr size_t kNpyAlignment = 64;

class NpyWriter {
 public:
  /// What each value is: an escape count, or a position.
  enum class Values {
    kCounts,     ///< uint8, '|u1'
    kPositions,  ///< float32, '<f4'
  };

  /// Writes the header of a height x width array to out (open for writing,
  /// at its start). A negative size is taken as 0. Check ok().
  NpyWriter(FILE* out, int64_t height, int64_t width, Values values);

  /// Writes the next row (top first) of width counts; only for kCounts.
  bool WriteRow(const uint8_t* counts);
  /// Writes row (0 = top) of width counts wherever it lies in the file, for
  /// rows that come in another order (a bitmap's, bottom first); only for
  /// kCounts, and out must be a file that can seek. Each row once.
  bool WriteRowAt(int64_t row, const uint8_t* counts);
  /// Writes the next row (top first) of width positions; only for kPositions.
  bool WriteRow(const float* positions);
  /// True when every row has been written and the stream shows no error.
  bool Finish();
  bool ok() const { return ok_; }

 private:
  bool Append(const void* bytes, size_t length);

  FILE* out_;
  int64_t height_, width_;
  Values values_;
  int64_t rowsWritten_ = 0;
  int64_t headerLength_ = 0;
  std::vector<uint8_t> littleEndian_;  ///< one row of positions as stored
  bool ok_ = true;
};

/// The whole header of a .npy file of a height x width array.
std::string NpyHeader(int64_t height, int64_t width, NpyWriter::Values values);
