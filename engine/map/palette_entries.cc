#include "engine/map/palette_entries.h"

#include "engine/map/escape_rules.h"
#include "engine/map/settings.h"

void PaletteIndices(const uint8_t* counts, int32_t width, uint8_t* indices) {
  // A subtraction, not a division per pixel, for counts of at most
  // kStepCap < 2 x kColourCycle; the compiler turns it into vector code.
  static_assert(kStepCap < 2 * kColourCycle);
  for (int32_t c = 0; c < width; ++c)
    indices[c] = static_cast<uint8_t>(counts[c] >= kColourCycle ? counts[c] - kColourCycle : counts[c]);
}
