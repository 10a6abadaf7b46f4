// The text matrix of escape counts, one line per picture row.
#pragma once

#include <cstddef>
#include <cstdint>

/// Characters of a matrix row of width counts at most: 5 per count ("  128")
/// and the line feed.
constexpr size_t MatrixRowCapacity(int32_t width) { return static_cast<size_t>(width) * 5 + 1; }

/// The text of one matrix row: "  %ld" per count, then a line feed. Returns
/// the number of characters written to out, which holds
/// MatrixRowCapacity(width).
size_t FormatMatrixRow(const uint8_t* counts, int32_t width, char* out);
