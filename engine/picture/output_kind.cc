/*
 * Holds the table of output kinds and answers questions from it: which row belongs to a kind,
 * which kind first has a given property, and which kind two switches select. Each row carries a
 * function that judges a picture's size and returns either an empty text or the reason for
 * refusal. Both row lookups walk the table from the front and fall back to its first row, so the
 * order of the rows matters.
 */
#include "engine/picture/output_kind.h"

#include <algorithm>
#include <cstdio>

#include "engine/picture/bitmap.h"
#include "engine/picture/png_reader.h"

namespace {

std::string BitmapSizeProblem(int32_t width, int32_t height, int32_t /*smoothing*/) {
  if (BitmapSizeFits(width, height)) return {};
  char text[200];
  snprintf(text, sizeof text, "a bitmap of %ld x %ld pixels is larger than the format allows (4 GB)",
           static_cast<long>(width), static_cast<long>(height));
  return text;
}

/// A PNG must hold a pixel, and be one this program reads back (--from,
/// the viewer); its smoothed samples must fit the renderer's grid.
std::string PngSizeProblem(int32_t width, int32_t height, int32_t smoothing) {
  char text[200];
  if (width < 1 || height < 1) {
    snprintf(text, sizeof text, "a PNG of %ld x %ld pixels cannot be written: it needs at least 1 x 1",
             static_cast<long>(width), static_cast<long>(height));
    return text;
  }
  // Checked apart from the pixel count: 16777217 x 1 is far below the most pixels allowed and is
  // refused here alone.
  if (width > kWidestPng) {
    snprintf(text, sizeof text, "a PNG of %ld x %ld pixels is wider than %ld, the widest this program reads back",
             static_cast<long>(width), static_cast<long>(height), static_cast<long>(kWidestPng));
    return text;
  }
  // Widened before multiplying, as 70000 x 70000 = 4900000000 does not fit 32 bits.
  if (static_cast<int64_t>(width) * height > kMostPngPixels) {
    snprintf(text, sizeof text,
             "a PNG of %ld x %ld pixels is more than %lld pixels, the most this program reads back",
             static_cast<long>(width), static_cast<long>(height), static_cast<long long>(kMostPngPixels));
    return text;
  }
  // Smoothing 0 means one sample a side. A side of 268435456 smoothed by 8 needs 2147483648
  // samples, one more than INT32_MAX.
  const int64_t n = std::max(smoothing, 1);
  if (width * n > INT32_MAX || height * n > INT32_MAX) {
    snprintf(text, sizeof text, "smoothing %ld x %ld pixels by %ld needs more samples a side than 2147483647",
             static_cast<long>(width), static_cast<long>(height), static_cast<long>(n));
    return text;
  }
  return {};
}

/// A text matrix is written a row at a time and has no size in a header.
std::string MatrixSizeProblem(int32_t, int32_t, int32_t) { return {}; }

// The three flags are coloured, rgb and scored, in the order the struct declares them. The default
// kind must stay first.
constexpr OutputKindRow kRows[] = {
    {OutputKind::kBitmap, "bitmap", "BMP", "", "a bitmap", true, false, false, BitmapSizeProblem},
    {OutputKind::kPng, "PNG", "PNG", "--png", "a picture", true, true, true, PngSizeProblem},
    {OutputKind::kMatrix, "matrix", "MAT", "/M+", "a text matrix", false, false, false, MatrixSizeProblem},
};

}  // namespace

// A view of kRows, not a copy, so the references handed out below stay valid for the whole run.
const std::span<const OutputKindRow> kOutputKinds = kRows;

const OutputKindRow& OutputKindRowOf(OutputKind kind) {
  for (const OutputKindRow& row : kOutputKinds) {
    if (row.kind == kind) return row;
  }
  return kOutputKinds.front();
}

const OutputKindRow& FirstKindThat(bool OutputKindRow::*fact) {
  for (const OutputKindRow& row : kOutputKinds) {
    if (row.*fact) return row;
  }
  return kOutputKinds.front();
}

OutputKind OutputKindOf(bool matrix, bool png) {
  if (matrix) return OutputKind::kMatrix;
  return png ? OutputKind::kPng : OutputKind::kBitmap;
}
