#include "engine/colour/gimp_palette.h"

#include <cerrno>
#include <cstring>

#include "engine/colour/gradients.h"

namespace {

constexpr std::string_view kGimpPaletteMark = "GIMP Palette";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimmedFront(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  return line;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

/// Where a line read ended.
enum class LineEnd { kBreak, kEndOfFile, kTooLong, kReadError };

/// Reads one line into line without its line break; at most kGimpLineChars
/// characters are kept, a longer line is reported.
LineEnd ReadLine(FILE* file, std::string& line) {
  line.clear();
  for (;;) {
    const int c = getc(file);
    if (c == '\n') return LineEnd::kBreak;
    if (c == EOF) return ferror(file) ? LineEnd::kReadError : LineEnd::kEndOfFile;
    if (line.size() == kGimpLineChars) return LineEnd::kTooLong;
    line.push_back(static_cast<char>(c));
  }
}

/// Takes one number 0 to 255 after optional blanks from the front of text.
bool TakeChannel(std::string_view& text, uint8_t& channel) {
  text = TrimmedFront(text);
  int value = 0, digits = 0;
  while (!text.empty() && IsDigit(text.front())) {
    // More digits than 255 has cannot be a channel; stop before they grow.
    if (++digits > 3) return false;
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
  }
  if (digits == 0 || value > 255) return false;
  channel = static_cast<uint8_t>(value);
  return true;
}

/// A colour line: three channels, then the end or a blank before the name.
bool ParseColourLine(std::string_view line, Rgb& colour) {
  if (!TakeChannel(line, colour.red) || !TakeChannel(line, colour.green) || !TakeChannel(line, colour.blue))
    return false;
  return line.empty() || IsBlank(line.front());
}

/// A line that holds no colour: blank, a comment, or the name or columns.
bool IsNonColourLine(std::string_view line) {
  const std::string_view text = TrimmedFront(line);
  return text.empty() || text.front() == '#' || StartsWith(text, "Name:") || StartsWith(text, "Columns:");
}

std::string OnLine(long number, const std::string& problem) {
  return "line " + std::to_string(number) + ": " + problem;
}

}  // namespace

bool IsGimpPaletteStart(std::string_view firstLine) {
  if (!StartsWith(firstLine, kGimpPaletteMark)) return false;
  for (char c : firstLine.substr(kGimpPaletteMark.size()))
    if (!IsBlank(c)) return false;
  return true;
}

std::optional<std::vector<Rgb>> ReadGimpColours(FILE* gpl, std::string& error) {
  std::vector<Rgb> colours;
  std::string line;
  for (long number = 1;; ++number) {
    errno = 0;
    const LineEnd end = ReadLine(gpl, line);
    if (end == LineEnd::kReadError) {
      error = std::string("could not read the palette - ") + strerror(errno != 0 ? errno : EIO);
      return std::nullopt;
    }
    if (end == LineEnd::kTooLong) {
      error = OnLine(number, "longer than " + std::to_string(kGimpLineChars) + " characters");
      return std::nullopt;
    }
    // The empty text after the last line break is no line.
    if (end == LineEnd::kEndOfFile && line.empty() && number > 1) break;
    if (number > kMostGimpLines) {
      error = "more than " + std::to_string(kMostGimpLines) + " lines";
      return std::nullopt;
    }
    if (number == 1) {
      if (!IsGimpPaletteStart(line)) {
        error = "not a GIMP palette: its first line is not \"GIMP Palette\"";
        return std::nullopt;
      }
    } else if (!IsNonColourLine(line)) {
      Rgb colour;
      if (!ParseColourLine(line, colour)) {
        error = OnLine(number, "not a colour (three numbers 0 to 255, then a name)");
        return std::nullopt;
      }
      if (colours.size() == kMostGimpColours) {
        error = OnLine(number, "more than " + std::to_string(kMostGimpColours) + " colours");
        return std::nullopt;
      }
      colours.push_back(colour);
    }
    if (end == LineEnd::kEndOfFile) break;
  }
  if (colours.empty()) {
    error = "no colours in the palette";
    return std::nullopt;
  }
  return colours;
}

std::optional<CycleColours> ReadGimpPalette(FILE* gpl, std::string& error) {
  const auto colours = ReadGimpColours(gpl, error);
  if (!colours) return std::nullopt;
  return CyclicGradient(*colours);
}
