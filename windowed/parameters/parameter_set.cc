#include "windowed/parameters/parameter_set.h"

#include "windowed/parameters/small_file.h"
#include "windowed/parameters/whole_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

constexpr int kBoundPrecision = 6;  // "%g": six significant digits

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// Walks the file text item by item, as formatted stream input would.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  /// A number of type T after optional white space; the line end after it
  /// stays unread. Nothing when no number of that kind starts there.
  template <typename T>
  std::optional<T> Number() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    const char* first = text_.data() + pos_;
    const char* last = text_.data() + text_.size();
    // Stream input takes a leading plus sign; from_chars does not.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    T value{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
      r = std::from_chars(first, last, value, std::chars_format::general);
    } else {
      r = std::from_chars(first, last, value, 10);
    }
    if (r.ec != std::errc()) return std::nullopt;
    pos_ = static_cast<size_t>(r.ptr - text_.data());
    return value;
  }

  /// The rest of the current line, or the next line when that rest is
  /// empty, each without its line end; at most limit characters are kept.
  std::optional<std::string> Text(size_t limit) {
    std::optional<std::string_view> line = Line();
    if (line && line->empty()) line = Line();
    if (!line) return std::nullopt;
    return std::string(line->substr(0, limit));
  }

 private:
  std::optional<std::string_view> Line() {
    if (pos_ >= text_.size()) return std::nullopt;
    size_t end = text_.find('\n', pos_);
    std::string_view line;
    if (end == std::string_view::npos) {
      line = text_.substr(pos_);
      pos_ = text_.size();
    } else {
      line = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

void AppendBound(std::string& out, double value) {
  char digits[64];
  auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, kBoundPrecision);
  out.append(digits, r.ptr);
  out.push_back('\n');
}

template <typename T>
void AppendInteger(std::string& out, T value) {
  out += std::to_string(value);
  out.push_back('\n');
}

void AppendText(std::string& out, const std::string& text) {
  out.append(text, 0, text.find_first_of("\r\n"));
  out.push_back('\n');
}

}  // namespace

std::string FormatParameterSet(const FormValues& f) {
  std::string out;
  AppendBound(out, f.bottomBound);
  AppendBound(out, f.leftBound);
  AppendBound(out, f.rightBound);
  AppendBound(out, f.topBound);
  AppendInteger(out, f.infoBox);
  AppendInteger(out, f.matlabBox);
  AppendInteger(out, f.randomBox);
  AppendInteger(out, f.limitBox);
  AppendInteger(out, f.diskLevelIndex);
  AppendInteger(out, f.screenLevelIndex);
  AppendInteger(out, f.maximumNumber);
  AppendText(out, f.outputFile);
  AppendInteger(out, f.outputToFileBox);
  AppendInteger(out, f.height);
  AppendInteger(out, f.width);
  AppendText(out, f.specificFractal);
  AppendInteger(out, f.colormapBox);
  AppendText(out, f.colormapFile);
  return out;
}

int ParseParameterSet(std::string_view text, FormValues& f) {
  ItemReader reader(text);
  int items = 0;
  // Each step stores one item; the first that fails ends the reading.
  auto take = [&](auto value, auto& member) {
    if (!value) return false;
    member = *value;
    ++items;
    return true;
  };
  (void)(take(reader.Number<double>(), f.bottomBound) && take(reader.Number<double>(), f.leftBound) &&
         take(reader.Number<double>(), f.rightBound) && take(reader.Number<double>(), f.topBound) &&
         take(reader.Number<int32_t>(), f.infoBox) && take(reader.Number<int32_t>(), f.matlabBox) &&
         take(reader.Number<int32_t>(), f.randomBox) && take(reader.Number<int32_t>(), f.limitBox) &&
         take(reader.Number<int32_t>(), f.diskLevelIndex) &&
         take(reader.Number<int32_t>(), f.screenLevelIndex) &&
         take(reader.Number<int32_t>(), f.maximumNumber) &&
         take(reader.Text(kOutputFileChars), f.outputFile) &&
         take(reader.Number<int32_t>(), f.outputToFileBox) && take(reader.Number<uint32_t>(), f.height) &&
         take(reader.Number<uint32_t>(), f.width) &&
         take(reader.Text(kSpecificFractalChars), f.specificFractal) &&
         take(reader.Number<int32_t>(), f.colormapBox) &&
         take(reader.Text(kColormapFileChars), f.colormapFile));
  return items;
}

bool WriteParameterSetFile(const std::string& path, const FormValues& form) {
  return WriteWholeFile(path, FormatParameterSet(form));
}

bool ReadParameterSetFile(const std::string& path, FormValues& form, std::string* reason) {
  const SmallFile file = ReadSmallFile(path, kParameterSetMaxBytes);
  std::string why = file.error;
  // Nothing is stored when the first item does not read, so a refused text
  // leaves the form as it was.
  if (file.read && ParseParameterSet(file.text, form) == 0) why = "Holds no parameter set";
  if (why.empty()) return true;
  if (reason != nullptr) *reason = why;
  return false;
}
