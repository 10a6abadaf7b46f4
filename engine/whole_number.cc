#include "engine/whole_number.h"

bool ParseWholeNumber(const std::string& text, uint64_t least, uint64_t most, uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > most) return false;  // before it could overflow: most fits 32 bits
  }
  return value >= least;
}
