// Matrix output: whole rows formatted by FormatMatrixRow and written in
// blocks, against one formatted write per entry, in bytes of text per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/bench_hooks.h"
#include "engine/files/buffered_writer.h"
#include "engine/files/matrix.h"
#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;

/// The counts of a real picture, row after row.
const std::vector<uint8_t>& PictureCounts() {
  static const std::vector<uint8_t> counts = [] {
    PictureFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    std::vector<uint8_t> all;
    RenderToMemory(DecodeLetters(kAcceptedSets[3], 12), frame, RenderMachine{}, RowOrder::kTopFirst,
                   PixelValues::kEscapeCounts, all);
    return all;
  }();
  return counts;
}

void MatrixByRows(benchmark::State& state) {
  const std::vector<uint8_t>& counts = PictureCounts();
  FILE* out = fopen("/dev/null", "wb");
  std::vector<char> row(static_cast<size_t>(kWidth) * 5 + 1);
  std::vector<char> buffer(kPixelBufferSize);
  size_t bytes = 0;
  for (auto _ : state) {
    size_t used = 0;
    for (int32_t r = 0; r < kHeight; ++r) {
      const size_t length =
          FormatMatrixRow(counts.data() + static_cast<size_t>(r) * kWidth, kWidth, row.data());
      BufferedWriter(row.data(), length, out, buffer.data(), used, buffer.size());
      bytes += length;
    }
    fwrite(buffer.data(), 1, used, out);
  }
  fclose(out);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void MatrixByEntries(benchmark::State& state) {
  const std::vector<uint8_t>& counts = PictureCounts();
  FILE* out = fopen("/dev/null", "wb");
  size_t bytes = 0;
  for (auto _ : state) {
    for (int32_t r = 0; r < kHeight; ++r) {
      for (int32_t c = 0; c < kWidth; ++c)
        bytes += static_cast<size_t>(
            fprintf(out, "  %ld", static_cast<long>(counts[static_cast<size_t>(r) * kWidth + c])));
      fputc('\n', out);
      ++bytes;
    }
  }
  fclose(out);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(MatrixByRows)->Unit(benchmark::kMillisecond);
BENCHMARK(MatrixByEntries)->Unit(benchmark::kMillisecond);
