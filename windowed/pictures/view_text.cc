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

namespace {

/// A space a wrapped line does not break at, in UTF-8.
constexpr const char* kNoBreakSpace = "\u00a0";

/// A number of frame's view: rounded to what its pixels tell apart.
std::string Number(double value, const PictureFrame& frame) {
  return ViewNumberText(value, ShownPlaces(frame));
}

/// A name and its number, kept together on one line when the bounds wrap.
std::string Named(const char* name, double value, const PictureFrame& frame) {
  return name + std::string(kNoBreakSpace) + Number(value, frame);
}

}  // namespace

std::string ViewBoundsText(const PictureFrame& frame) {
  return Named("left", frame.left, frame) + "  " + Named("right", frame.right, frame) + "  " +
         Named("top", frame.top, frame) + "  " + Named("bottom", frame.bottom, frame) + "  (" +
         std::to_string(frame.width) + kNoBreakSpace + "x" + kNoBreakSpace + std::to_string(frame.height) +
         ")";
}

std::string ViewPointText(const PictureFrame& frame, int32_t column, int32_t row) {
  const View view = View::Of(frame);
  return "x " + Number(view.X(column), frame) + "  y " + Number(view.Y(row), frame);
}
