#include "engine/renderer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/bitmap.h"
#include "engine/buffered_writer.h"
#include "engine/engine_state.h"
#include "engine/escape.h"
#include "engine/escape_dispatch.h"
#include "engine/picture_file.h"
#include "engine/row_pipeline.h"
#include "engine/run_log.h"

namespace {

/// Pixels a thread takes at a time, in whole rows: enough that the end of a
/// band, where SIMD lanes wait for its slowest pixels, is short against it.
constexpr int32_t kBandPixels = 8192;
constexpr int32_t kMostRowsPerBand = 16;

void SendName(const char* intro, const char* name) {
  LogMessage(intro, kNormal);
  LogMessage(name, kNormal);
  LogMessage("\n", kNormal);
}

/// The start x of every column: the same for every row, so computed once.
std::vector<double> ColumnStarts(const View& view, int32_t width) {
  std::vector<double> xs(static_cast<size_t>(width));
  for (int32_t c = 0; c < width; ++c) xs[c] = view.X(c);
  return xs;
}

/// Writes the rows from the bottom up into out, with a progress dot where
/// one is due. Rows are computed on the render threads with the kernel the
/// settings choose and reach the file in order on this thread. Returns false
/// as soon as the stream reports a write error.
bool RenderRows(PictureFile& out, bool matrix) {
  const EngineSettings& s = engineSettings;
  const View view = View::Of(s);
  const int32_t width = s.width > 0 ? s.width : 0;
  const size_t rowBytes = matrix ? static_cast<size_t>(width) * 5 + 1
                                 : static_cast<size_t>(PaddedRowLength(s.width));
  const RenderKernel kernel = ResolveKernel(s.renderKernel);
  const CoefficientSet set = currentSet;
  const std::vector<double> xs = ColumnStarts(view, width);
  std::vector<char> row(rowBytes, 0);
  std::vector<char> buffer(kPixelBufferSize);
  size_t used = 0;
  const auto compute = [&](int32_t firstRow, int32_t rows, uint8_t* counts) {
    double ys[kMostRowsPerBand];
    for (int32_t i = 0; i < rows; ++i) ys[i] = view.Y(firstRow - i);
    ComputeBand(kernel, set, xs.data(), width, ys, rows, counts);
  };
  const auto deliver = [&](int32_t r, const uint8_t* counts) {
    if (ProgressDotAt(r, s.height)) LogMessage(".", kNormal);
    size_t length = rowBytes;
    if (matrix) {
      length = FormatMatrixRow(counts, width, row.data());
    } else {
      // counts[c] % kColourCycle, for counts of at most kStepCap < 2 x kColourCycle:
      // a subtraction the compiler turns into vector code, not a division per pixel.
      // Locals, so that the byte stores cannot alias the loop's bounds.
      static_assert(kStepCap < 2 * kColourCycle);
      char* const pixels = row.data();
      const int32_t n = width;
      for (int32_t c = 0; c < n; ++c)
        pixels[c] = static_cast<char>(counts[c] >= kColourCycle ? counts[c] - kColourCycle : counts[c]);
    }
    BufferedWriter(row.data(), length, out.stream(), buffer.data(), used, kPixelBufferSize);
    out.CheckStream();
    if (!out.ok()) return false;
    if (r == 0 && width > 0) iterationCount = counts[width - 1];
    return true;
  };
  const int32_t rowsPerBand = std::clamp(kBandPixels / std::max(width, 1), 1, kMostRowsPerBand);
  if (!ComputeRowsBottomUp(s.height, width, RenderThreadCount(s.renderThreads), rowsPerBand, compute,
                           deliver))
    return false;
  if (used > 0) fwrite(buffer.data(), 1, used, out.stream());
  out.CheckStream();
  return out.ok();
}

}  // namespace

bool ProgressDotAt(int32_t row, int32_t height) {
  const int32_t step = height / 10;
  return step == 0 || row % step == 0;
}

size_t FormatMatrixRow(const uint8_t* counts, int32_t width, char* out) {
  char* p = out;
  for (int32_t c = 0; c < width; ++c) {
    const unsigned n = counts[c];
    *p++ = ' ';
    *p++ = ' ';
    if (n >= 100) *p++ = static_cast<char>('0' + n / 100);
    if (n >= 10) *p++ = static_cast<char>('0' + n / 10 % 10);
    *p++ = static_cast<char>('0' + n % 10);
  }
  *p++ = '\n';
  return static_cast<size_t>(p - out);
}

bool WriteInfoFile(const CoefficientSet& set, AppendMark* mark) {
  const EngineSettings& s = engineSettings;
  const time_t now = time(nullptr);
  char block[512];
  snprintf(block, sizeof block,
           "Ombrith Info File Created %sFractal Parameters: %s\nLeft = %g\nRight = %g\nTop = "
           "%g\nBottom = %g\nWidth = %d\nHeight = %d\n",
           LocalTimeText(now).text, EncodeLetters(set).text, s.left, s.right, s.top, s.bottom,
           s.width, s.height);
  return AppendToTextFile(InfoFileName(set).text, block, mark);
}

namespace {

/// Writes the current set's picture to name: true when it is whole on disk;
/// otherwise the failure has been reported and nothing of it is left.
bool WritePicture(const char* name, bool matrix) {
  const EngineSettings& s = engineSettings;
  if (!matrix && !BitmapSizeFits(s.width, s.height)) {
    char text[160];
    snprintf(text, sizeof text,
             "Error: a bitmap of %ld x %ld pixels is larger than the format allows - picture "
             "skipped\n",
             static_cast<long>(s.width), static_cast<long>(s.height));
    LogMessage(text, kNormal);
    return false;
  }
  PictureFile out(name, !matrix);
  if (!out.ok()) {
    out.Finish();
    return false;
  }
  LogMessage("Each '.' is 10%% Complete:", kNormal);
  // A picture so wide that its rows do not fit in memory fails like a full
  // disk: reported, removed and not counted, and a random run goes on.
  bool written = false;
  try {
    written = RenderRows(out, matrix);
  } catch (const std::bad_alloc&) {
    out.Fail(ENOMEM);
  }
  LogMessage("\n", kNormal);
  return out.Finish() && written;
}

}  // namespace

void RenderFractal() {
  const EngineSettings& s = engineSettings;
  const bool matrix = s.writeMatrix != 0;
  AppendMark info;
  bool infoWritten = false;
  if (s.writeInfo) {
    SendName("Writing Info File...", InfoFileName(currentSet).text);
    infoWritten = WriteInfoFile(currentSet, &info);
  }
  const FileName name = ImageFileName(currentSet, matrix);
  SendName("Writing...", name.text);
  const time_t start = time(nullptr);
  if (!WritePicture(name.text, matrix)) {
    // An info block describes a picture on disk, or none at all.
    if (infoWritten) TakeBackAppend(InfoFileName(currentSet).text, info);
    return;
  }
  ++fractalCount;
  SendName("Done writing...", name.text);
  char elapsed[64];
  snprintf(elapsed, sizeof elapsed, "Elapsed Time (seconds): %ld\n",
           static_cast<long>(time(nullptr) - start));
  LogMessage(elapsed, kNormal);
}
