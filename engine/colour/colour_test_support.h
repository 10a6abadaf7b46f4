// What the colour tests share: colours printed readably in failures.
#pragma once

#include <cstdint>
#include <ostream>

#include "engine/map/settings.h"

/// A colour as "(red, green, blue)".
inline std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  return out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}

/// The colour written 0xRRGGBB.
inline Rgb RgbOfHex(uint32_t hex) {
  return Rgb{static_cast<uint8_t>(hex >> 16 & 0xFF), static_cast<uint8_t>(hex >> 8 & 0xFF),
             static_cast<uint8_t>(hex & 0xFF)};
}
