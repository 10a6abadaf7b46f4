// The GIMP palette reader on any bytes a file can hold: it gives between one
// and the most colours, or no colours and a short reason, never both.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/colour/gimp_palette.h"
#include "engine/colour/gradients.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // fmemopen refuses an empty buffer; an empty file reads like /dev/null.
  std::vector<uint8_t> bytes(data, data + size);
  FILE* gpl = size > 0 ? fmemopen(bytes.data(), size, "r") : fopen("/dev/null", "r");
  if (gpl == nullptr) abort();
  std::string error;
  const auto colours = ReadGimpColours(gpl, error);
  fclose(gpl);
  if (colours) {
    if (!error.empty() || colours->empty() || colours->size() > kMostGimpColours) abort();
    // Spreading any of them gives a whole cycle (read past their end shows
    // under a sanitizer).
    const CycleColours cycle = CyclicGradient(*colours);
    if (cycle[0] != colours->front()) abort();
  } else if (error.empty() || error.size() > 80) {
    abort();
  }
  return 0;
}
