// The reader of a picture's text on any bytes a file can hold: it reads to
// the end or names a problem, never both; reading the texts alone gives what
// reading the whole picture gives; and what it reads either gives a
// map, view and size that write back to the same text or names what is
// wrong with them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/picture/png_reader.h"

namespace {

/// The same bound: equal, or both NaN of the same sign (a NaN's payload is
/// not written).
bool SameBound(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  FILE* in = size > 0 ? fmemopen(bytes.data(), size, "r") : fopen("/dev/null", "r");
  if (in == nullptr) abort();
  const PngTextResult png = ReadPngText(in);
  fclose(in);
  if (png.ok != png.problem.empty()) abort();
  // A picture read whole has the same texts read alone, its pixels passed over.
  const auto readWith = [&](PngTextResult (*read)(FILE*)) {
    FILE* again = size > 0 ? fmemopen(bytes.data(), size, "r") : fopen("/dev/null", "r");
    if (again == nullptr) abort();
    PngTextResult result = read(again);
    fclose(again);
    if (result.ok != result.problem.empty()) abort();
    return result;
  };
  const PngTextResult picture = readWith(ReadPicturePng);
  const PngTextResult texts = readWith(ReadPicturePngTexts);
  if (picture.ok && (!texts.ok || texts.text != picture.text)) abort();
  if (!png.ok) return 0;
  const PictureTextResult parsed = ParsePictureChunks(png.text);
  if (parsed.text.has_value() == !parsed.problem.empty()) abort();
  if (!parsed.text) return 0;
  // What was read is written again as the same map, view, size, colours and
  // smoothing.
  const PictureTextResult again = ParsePictureChunks(PictureChunks(*parsed.text));
  if (!again.text) abort();
  const PictureFrame& a = parsed.text->frame;
  const PictureFrame& b = again.text->frame;
  if (!SameBound(a.left, b.left) || !SameBound(a.right, b.right) || !SameBound(a.top, b.top) ||
      !SameBound(a.bottom, b.bottom) || a.width != b.width || a.height != b.height) {
    abort();
  }
  if (parsed.text->palette != again.text->palette || parsed.text->smoothing != again.text->smoothing) abort();
  if (!again.warnings.empty()) abort();
  for (int i = 0; i < 12; ++i) {
    if (parsed.text->set.a[i] != again.text->set.a[i]) abort();
  }
  return 0;
}
