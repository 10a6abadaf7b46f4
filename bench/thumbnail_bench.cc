// What a gallery's thumbnail costs a find: reading a 640 x 480 PNG of ours
// (palette indices, and RGB smoothed 2 x 2) and writing its 214 x 160
// thumbnail, against reading the same picture's texts alone, as --rank does.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"
#include "engine/picture/png_picture.h"
#include "engine/picture/png_reader.h"
#include "engine/picture/thumbnail.h"

namespace {

constexpr const char* kFind = "MAOSQHRQGUIM";

/// The find's picture at 640 x 480, smoothed as given, in a temporary file.
FILE* PictureFile(int32_t smoothing) {
  PictureText text;
  text.set = DecodeLetters(kFind, 12);
  text.frame.width = 640;
  text.frame.height = 480;
  text.smoothing = smoothing;
  FILE* file = tmpfile();
  WritePngPicture(file, text, BuiltinPalette(), RenderMachine{}, {});
  fflush(file);
  return file;
}

void Thumbnail(benchmark::State& state) {
  FILE* picture = PictureFile(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    rewind(picture);
    FILE* out = fopen("/dev/null", "wb");
    benchmark::DoNotOptimize(WriteThumbnail(picture, 640, 480, out));
    fclose(out);
  }
  fclose(picture);
  state.SetLabel(state.range(0) == 0 ? "palette" : "smoothed 2 x 2");
}
BENCHMARK(Thumbnail)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void TextsAlone(benchmark::State& state) {
  FILE* picture = PictureFile(0);
  for (auto _ : state) {
    rewind(picture);
    benchmark::DoNotOptimize(ReadPicturePngTexts(picture));
  }
  fclose(picture);
}
BENCHMARK(TextsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
