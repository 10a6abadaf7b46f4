#include "windowed/parameters/field_text.h"

#include <charconv>

namespace {

/// Digits a shown double keeps: every decimal number of this many digits
/// survives the round trip through a double.
constexpr int kShownDigits = 15;

std::string_view Trimmed(std::string_view text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

/// The whole trimmed text as one T, or nothing.
template <typename T>
std::optional<T> ReadWhole(std::string_view text) {
  text = Trimmed(text);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  const char* last = text.data() + text.size();
  T value{};
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(text.data(), last, value, std::chars_format::general);
  } else {
    r = std::from_chars(text.data(), last, value, 10);
  }
  if (text.empty() || r.ec != std::errc() || r.ptr != last) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ReadDoubleField(std::string_view text) { return ReadWhole<double>(text); }
std::optional<int32_t> ReadSignedField(std::string_view text) { return ReadWhole<int32_t>(text); }
std::optional<uint32_t> ReadUnsignedField(std::string_view text) { return ReadWhole<uint32_t>(text); }

std::string ShowDoubleField(double value) {
  // Fifteen digits give back every number a user types; a bound worked out
  // by a zoom may need up to seventeen to read back as the same double.
  char digits[64];
  auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, kShownDigits);
  std::string shown(digits, r.ptr);
  if (ReadDoubleField(shown) == value) return shown;
  r = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, r.ptr);
}
