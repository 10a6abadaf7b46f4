// Small bitmap files made byte by byte for the tests of the picture readers:
// 8 bits per pixel, stored plain or run-length compressed, as other programs
// write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Colour indexes, top row first.
using IndexRows = std::vector<std::vector<uint8_t>>;

namespace bitmap_fixture {

inline void Put32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

inline void Put16(std::string& bytes, uint32_t value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>(value >> 8 & 0xFF));
}

/// Each row as runs of equal indexes, bottom row first, each ended, and the
/// end-of-picture mark.
inline std::string RunLengthPixels(const IndexRows& rows) {
  std::string runs;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    for (size_t x = 0; x < row->size();) {
      size_t count = 1;
      while (x + count < row->size() && count < 255 && (*row)[x + count] == (*row)[x]) ++count;
      runs.push_back(static_cast<char>(count));
      runs.push_back(static_cast<char>((*row)[x]));
      x += count;
    }
    runs.append("\0\0", 2);
  }
  runs.append("\0\1", 2);
  return runs;
}

inline std::string PlainPixels(const IndexRows& rows) {
  std::string pixels;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    pixels.append(row->begin(), row->end());
    pixels.append((4 - row->size() % 4) % 4, '\0');
  }
  return pixels;
}

}  // namespace bitmap_fixture

/// The colour a fixture's index stands for: grey levels, index i is i, i, i.
inline uint32_t FixtureColour(uint8_t index) { return 0xFF000000u | index * 0x010101u; }

/// An 8-bit bitmap file of rows (all of one width) with a grey colour table;
/// runLength: compressed with runs (RLE8), else stored plain. pixels: in
/// place of the pixels the rows give, when not null (runs made by hand).
inline std::string EightBitBitmap(const IndexRows& rows, bool runLength,
                                  const std::string* pixels = nullptr) {
  using namespace bitmap_fixture;
  const std::string data = pixels != nullptr ? *pixels
                           : runLength       ? RunLengthPixels(rows)
                                             : PlainPixels(rows);
  constexpr uint32_t kOffset = 14 + 40 + 256 * 4;
  std::string file = "BM";
  Put32(file, kOffset + static_cast<uint32_t>(data.size()));
  Put32(file, 0);
  Put32(file, kOffset);
  Put32(file, 40);
  Put32(file, static_cast<uint32_t>(rows.front().size()));
  Put32(file, static_cast<uint32_t>(rows.size()));
  Put16(file, 1);
  Put16(file, 8);
  Put32(file, runLength ? 1 : 0);
  Put32(file, static_cast<uint32_t>(data.size()));
  Put32(file, 2835);
  Put32(file, 2835);
  Put32(file, 256);
  Put32(file, 0);
  for (uint32_t i = 0; i < 256; ++i) Put32(file, i * 0x010101u);
  return file + data;
}

/// rows of width x height where pixel (x, y) is f(x, y).
template <typename F>
IndexRows FixtureRows(int width, int height, F f) {
  IndexRows rows(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = f(x, y);
  return rows;
}
