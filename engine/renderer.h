// Renders the current coefficient set into a bitmap or a text matrix, with
// an optional info file, progress dots and the elapsed time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/coefficients.h"
#include "engine/picture_file.h"

/// Bitmap pixel bytes gathered before a write.
constexpr size_t kPixelBufferSize = 65536;

/// Renders the current set with the current settings and adds 1 to
/// fractalCount once the file is complete on disk. A picture whose file
/// cannot be written is reported, removed and not counted.
void RenderFractal();

/// Appends the set's info block to its info file. False (reported) when it
/// cannot be written. mark, when given, records where the file stood before.
bool WriteInfoFile(const CoefficientSet& set, AppendMark* mark = nullptr);

/// The text of one matrix row: "  %ld" per count, then a line feed. Returns
/// the number of characters written to out, which holds 5 per count plus 1.
size_t FormatMatrixRow(const uint8_t* counts, int32_t width, char* out);

/// True when row r gets a progress dot: rows that are multiples of a tenth
/// of the height, and every row of a picture less than 10 rows high.
bool ProgressDotAt(int32_t row, int32_t height);
