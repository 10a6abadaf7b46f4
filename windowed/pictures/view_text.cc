#include "windowed/pictures/view_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/files/whole_number.h"

namespace {

/// Fixed notation is used below this size; larger values (a view zoomed far
/// out) are shown in the shortest text, which takes an exponent.
constexpr double kLargestFixed = 1e17;
/// More places than this tell nothing a double holds.
constexpr int kMostPlaces = 340;
/// The exact text is shown when it is at most this much longer than the
/// rounded one: a short decimal reads better whole, noise does not.
constexpr size_t kExactTextAllowance = 3;

/// text of fixed notation without the zeros after its last significant
/// decimal, and "0" for a rounded zero of either sign.
std::string Trimmed(std::string text) {
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

int ShownPlaces(const PictureFrame& frame) {
  const double pixel =
      std::min((frame.right - frame.left) / frame.width, (frame.top - frame.bottom) / frame.height);
  const double places = std::ceil(std::log10(10 / pixel));
  if (!std::isfinite(places)) return 0;
  return static_cast<int>(std::clamp(places, 0.0, static_cast<double>(kMostPlaces)));
}

std::string ViewNumberText(double value, int places) {
  const std::string shortest = ShortestDecimalText(value);
  if (!std::isfinite(value) || std::fabs(value) >= kLargestFixed) return shortest;
  std::string fixed(kMostPlaces + 32, '\0');
  const auto [end, error] =
      std::to_chars(fixed.data(), fixed.data() + fixed.size(), value, std::chars_format::fixed, places);
  if (error != std::errc()) return shortest;
  fixed.resize(static_cast<size_t>(end - fixed.data()));
  fixed = Trimmed(std::move(fixed));
  return shortest.size() <= fixed.size() + kExactTextAllowance ? shortest : fixed;
}
