// The colormap reader on any bytes a file can hold: whatever it reads, it
// returns a whole palette and reads no more than 120 lines' worth.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/colour/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // fmemopen refuses an empty buffer; an empty file reads like /dev/null.
  std::vector<uint8_t> bytes(data, data + size);
  FILE* colormap = size > 0 ? fmemopen(bytes.data(), size, "r") : fopen("/dev/null", "r");
  if (colormap == nullptr) abort();
  const Palette palette = ColormapPalette(colormap, "fuzz.map", MessageSink{});
  // The fourth byte of every entry is zero, and entries 120 to 255 agree
  // with entry 0 (the colormap's fill) or are black (the built-in fill).
  for (int entry = 0; entry < kPaletteEntries; ++entry) {
    if (palette[entry * 4 + 3] != 0) abort();
  }
  const bool builtin = palette == BuiltinPalette();
  for (int entry = kColourCycle; entry < kPaletteEntries && !builtin; ++entry) {
    for (int byte = 0; byte < 3; ++byte)
      if (palette[entry * 4 + byte] != palette[byte]) abort();
  }
  if (ftell(colormap) > static_cast<long>(kColourCycle) * kColormapLineChars) abort();
  fclose(colormap);
  return 0;
}
