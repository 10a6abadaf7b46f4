// What scoring costs a picture: the scorer alone over a 640 x 480 picture's
// counts, against writing the whole PNG (render, colour, compress and score)
// of the same picture, for a dull, a fine and a striking find.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/png_picture.h"

namespace {

/// Finds of the score panel (testdata/score_panel.tsv), low to high score.
const char* const kFinds[] = {"CSYTVYLTOAKY", "BIEXXODEALLR", "MAOSQHRQGUIM"};

PictureText TextOf(int64_t find) {
  PictureText text;
  text.set = DecodeLetters(kFinds[find], 12);
  text.frame.width = 640;
  text.frame.height = 480;
  return text;
}

void ScoreOnly(benchmark::State& state) {
  const PictureText text = TextOf(state.range(0));
  std::vector<uint8_t> counts;
  RenderToMemory(text.set, text.frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kEscapeCounts,
                 counts);
  for (auto _ : state) {
    PictureScorer scorer(text.frame.width);
    for (int32_t row = 0; row < text.frame.height; ++row) {
      scorer.AddRow(counts.data() + static_cast<size_t>(row) * text.frame.width);
    }
    benchmark::DoNotOptimize(scorer.Score());
  }
  state.SetLabel(kFinds[state.range(0)]);
}
BENCHMARK(ScoreOnly)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void WholePng(benchmark::State& state) {
  const PictureText text = TextOf(state.range(0));
  for (auto _ : state) {
    FILE* out = fopen("/dev/null", "wb");
    benchmark::DoNotOptimize(WritePngPicture(out, text, BuiltinPalette(), RenderMachine{}, {}));
    fclose(out);
  }
  state.SetLabel(kFinds[state.range(0)]);
}
BENCHMARK(WholePng)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
