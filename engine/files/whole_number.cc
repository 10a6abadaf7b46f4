/*
 * Strict readers that turn a whole text into a number or refuse it, and the writer that turns a
 * double back into text.
 */
#include "engine/files/whole_number.h"

#include <charconv>
#include <cmath>

bool ParseWholeNumber(const std::string& text, uint64_t least, uint64_t most, uint64_t& value) {
  if (text.empty()) return false;
  // A refused text can leave part of its number here: "12x" leaves 12, while an empty text leaves
  // value untouched.
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > most) return false;  // before it could overflow: most fits 32 bits
  }
  return value >= least;
}

std::optional<double> ParseDecimalNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so "1.5x" parses as 1.5 and is refused
  // only because stop falls short of end.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string ShortestDecimalText(double value) {
  char text[32];  // the longest shortest double, "-2.2250738585072014e-308", fits
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}
