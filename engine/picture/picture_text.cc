/*
 * Turns a picture's description into PNG text chunks and a shell command line, and reads such
 * chunks back. Writing derives the letter code from the coefficients, while reading decodes the
 * letters, lets a Coefficients text override them and refuses a pair that disagrees. The two
 * directions share their number formats and marker constants, so a change to a writer needs the
 * same change in its parser. Reading has two grades of failure: a bad map, view or size ends it
 * with a problem and no text, while a bad optional text adds a warning and leaves its field as if
 * the chunk were absent. The required texts are checked first, so a refusal comes before there are
 * warnings to lose.
 */
#include "engine/picture/picture_text.h"

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/colour/colouring.h"
#include "engine/files/text_encoding.h"
#include "engine/files/whole_number.h"
#include "engine/map/letter_code.h"
#include "engine/map/lyapunov.h"

namespace {

/// The letter of value 0: "A" is -12 and "Y" 12, the values a draw makes.
constexpr char kZeroLetter = 'M';

// Joins the numbers with commas and no space, the form ParseNumbers splits again. Infinities and
// NaNs come out as the words printf gives them, which strtod reads.
std::string NumbersText(const double* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The longest output of "%.17g" is 24 characters, as in -1.7976931348623157e+308, so 32 bytes
    // hold it with its terminator.
    char number[32];
    // 17 significant digits read back to the very same double.
    snprintf(number, sizeof number, "%.17g", values[i]);
    if (i > 0) text += ',';
    text += number;
  }
  return text;
}

/// True for a character the shell passes through unquoted.
bool ShellPlain(char c) {
  // Spaces, quotes, $, *, ; and bytes above 0x7F are not in the list, so a word with one of them
  // gets quoted by ShellWord.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         strchr("_./-+,=:@%", c) != nullptr;
}

/// Bytes of a bad value a message quotes; a longer one is cut and ends in
/// "...", so that a crafted file cannot make a message of megabytes.
constexpr size_t kMostQuoted = 60;

/// A value a file gave, quoted for a message as PrintableText shows it. A
/// value cut short is cut where a character starts.
std::string Quoted(const std::string& text) {
  size_t cut = text.size();
  // Byte 60 exists whenever the text is longer than 60, so text[cut] can be read. A UTF-8
  // character has at most three continuation bytes (10xxxxxx), hence the limit of three steps
  // back: with "a" and then two-byte letters, byte 60 is the second half of a letter and the cut
  // moves to 59.
  if (cut > kMostQuoted) {
    cut = kMostQuoted;
    while (cut > kMostQuoted - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string quoted(1, '"');
  // Escaping comes after the cut, so the limit counts bytes of the file; the message can be longer
  // where bytes turn into escapes.
  quoted += PrintableText(std::string_view(text).substr(0, cut));
  quoted += cut < text.size() ? "...\"" : "\"";
  return quoted;
}

/// Splits text at commas into exactly count doubles, each a whole number as
/// strtod reads it: infinities and NaNs too, as the /B option takes them.
bool ParseNumbers(const std::string& text, int count, double* values) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    // A text with too few numbers ends here, as its terminator is not a comma. Numbers read before
    // a failure are already in values, so a caller must not use them after false.
    if (i > 0 && *p++ != ',') return false;
    // strtod would skip leading white space and so accept "1,2,3, 4"; this test refuses it, along
    // with an empty field as in "1,,3,4".
    if (*p == '\0' || *p == ',' || isspace(static_cast<unsigned char>(*p))) return false;
    char* end = nullptr;
    values[i] = strtod(p, &end);
    if (end == p) return false;
    p = end;
  }
  // Anything left after the last number refuses the text: both "1,2,3,4,5" and "1,2,3,4x" stop
  // here.
  return *p == '\0';
}

// Splits at the first comma, so "640,480,1" hands "480,1" to the height, which is not a whole
// number. The outputs are set only when both parts have been read.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  uint64_t w = 0, h = 0;
  if (!ParseWholeNumber(text.substr(0, comma), 1, INT32_MAX, w)) return false;
  if (!ParseWholeNumber(text.substr(comma + 1), 1, INT32_MAX, h)) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

/// Hex digits of one Palette colour, and the separator between colours.
constexpr size_t kColourDigits = 6;
constexpr char kColourSeparator = ' ';

// Gives -1 for a character that is no hex digit. Reading digit by digit keeps out the signs,
// spaces and 0x prefixes that strtoul would accept.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

PictureTextResult Refused(std::string problem) { return {std::nullopt, std::move(problem), {}}; }

// The first chunk with the key wins and later duplicates are ignored. The pointer leads into
// chunks, so it is good only while that vector is left unchanged.
const std::string* Find(const std::vector<TextChunk>& chunks, const char* key) {
  for (const TextChunk& chunk : chunks) {
    if (chunk.first == key) return &chunk.second;
  }
  return nullptr;
}

/// The options that give colouring, each only when it is not the default.
std::string ColouringOptions(const Colouring& colouring) {
  // A default-constructed Colouring is the yardstick, so a new default there also changes which
  // options get written.
  const Colouring standard;
  std::string options;
  if (colouring.mode != standard.mode) options += std::string(" --colour ") + ColourModeName(colouring.mode);
  if (colouring.speed != standard.speed)
    options += " --palette-speed " + ShortestDecimalText(colouring.speed);
  if (colouring.offset != standard.offset)
    options += " --palette-offset " + ShortestDecimalText(colouring.offset);
  return options;
}

/// A Lyapunov text: the shortest decimal, kCollapsedText for -inf (a
/// Jacobian that sends the tangent vector to zero) or kUndefinedText for NaN.
constexpr const char* kUndefinedText = "nan";
constexpr const char* kCollapsedText = "-inf";

// Only these two words are special. "inf" without the minus goes on to ParseDecimalNumber and is
// refused as no number.
std::optional<double> ParseLyapunovText(const std::string& text) {
  if (text == kUndefinedText) return std::numeric_limits<double>::quiet_NaN();
  if (text == kCollapsedText) return -std::numeric_limits<double>::infinity();
  return ParseDecimalNumber(text);
}

}  // namespace

std::string LyapunovText(double exponent) {
  // NaN needs its own test, as it compares unequal to everything, itself included.
  if (std::isnan(exponent)) return kUndefinedText;
  if (exponent == -std::numeric_limits<double>::infinity()) return kCollapsedText;
  return ShortestDecimalText(exponent);
}

std::optional<double> ParseScore(const std::string& text) {
  const std::optional<double> number = ParseDecimalNumber(text);
  // The range is tested as a negation so that a NaN, for which both comparisons are false, would
  // be refused too. The ends count: 0 and 100 pass, 100.01 does not.
  if (!number || !(*number >= 0 && *number <= 100)) return std::nullopt;
  return number;
}

std::string CoefficientsText(const CoefficientSet& set) {
  std::string text;
  for (int i = 0; i < 12; ++i) {
    if (i > 0) text += ',';
    text += ShortestDecimalText(set.a[i]);
  }
  return text;
}

std::optional<CoefficientSet> ParseCoefficientsText(const std::string& text) {
  CoefficientSet set;
  size_t at = 0;
  for (int i = 0; i < 12; ++i) {
    // The first eleven numbers end at the next comma, the twelfth at the end of the text. A
    // thirteenth number therefore stays inside the last piece ("12,13"), which does not read as a
    // number, and a trailing comma leaves an empty last piece.
    const size_t comma = i < 11 ? text.find(',', at) : text.size();
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<double> number = ParseDecimalNumber(text.substr(at, comma - at));
    if (!number) return std::nullopt;
    set.a[i] = *number;
    at = comma + 1;
  }
  if (at != text.size() + 1) return std::nullopt;
  return set;
}

std::optional<std::string> ExactLetters(const CoefficientSet& set) {
  const std::optional<LetterValues> values = LetterValuesOf(set);
  if (!values) return std::nullopt;
  std::string letters;
  // k counts tenths: -12 gives 'A' (77 - 12 = 65), 0 gives 'M' and 12 gives 'Y'. There is no range
  // check here, so the limit to A..Y rests on LetterValuesOf returning none for other sets.
  for (const int32_t k : *values) letters += static_cast<char>(kZeroLetter + k);
  return letters;
}

std::string ShellWord(const std::string& word) {
  // An empty word counts as not plain: it must become '' or the argument would vanish from the
  // command line.
  bool plain = !word.empty();
  for (char c : word) plain = plain && ShellPlain(c);
  if (plain) return word;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens a new one: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ViewOption(const PictureFrame& f) {
  // The order left, right, top, bottom is the one ParsePictureChunks assigns by index;
  // PictureChunks repeats it for the View text.
  const double bounds[4] = {f.left, f.right, f.top, f.bottom};
  return "/B" + NumbersText(bounds, 4);
}

std::string RenderCommand(const PictureText& text) {
  const std::optional<std::string> letters = ExactLetters(text.set);
  // An empty command means that nothing can name the map. PictureChunks tests the same condition
  // before it writes a Comment, so the two must change together.
  if (!letters && !text.coefficientsText) return {};
  const PictureFrame& f = text.frame;
  std::string command = "ombrith --png";
  if (text.smoothing > 0) command += " --aa " + std::to_string(text.smoothing);
  command += ColouringOptions(text.colouring);
  // Letters win over coefficients when both are possible. Neither form needs quoting: the code is
  // letters, and the coefficients are joined by commas without spaces.
  command += (letters ? " /F" + *letters : " --coefficients " + CoefficientsText(text.set)) + " " + ViewOption(f);
  command += " /X" + std::to_string(f.width) + "," + std::to_string(f.height);
  // The colormap path and the palette name are free text, so these two go through ShellWord.
  if (!text.colormapPath.empty()) command += " /C " + ShellWord(text.colormapPath);
  // The name gets no chunk of its own; it is kept only in this command, and ParsePictureChunks
  // does not read the Comment.
  if (!text.paletteName.empty()) command += " --palette " + ShellWord(text.paletteName);
  return command;
}

std::vector<TextChunk> PictureChunks(const PictureText& text) {
  std::vector<TextChunk> chunks;
  const std::optional<std::string> letters = ExactLetters(text.set);
  if (letters) chunks.emplace_back(kMapKey, *letters);
  if (text.coefficientsText) chunks.emplace_back(kCoefficientsKey, CoefficientsText(text.set));
  const PictureFrame& f = text.frame;
  const double bounds[4] = {f.left, f.right, f.top, f.bottom};
  chunks.emplace_back(kViewKey, NumbersText(bounds, 4));
  chunks.emplace_back(kSizeKey, std::to_string(f.width) + "," + std::to_string(f.height));
  if (!text.colormapPath.empty()) chunks.emplace_back(kColormapKey, text.colormapPath);
  if (text.palette) chunks.emplace_back(kPaletteKey, PaletteText(*text.palette));
  if (text.colouring != Colouring{}) chunks.emplace_back(kColouringKey, ColouringText(text.colouring));
  if (text.smoothing > 0) chunks.emplace_back(kSmoothingKey, std::to_string(text.smoothing));
  if (text.seed) chunks.emplace_back(kSeedKey, std::to_string(*text.seed));
  // Computed afresh from the set. A value in text.lyapunov, as left by reading a picture, is not
  // used.
  chunks.emplace_back(kLyapunovKey, LyapunovText(LyapunovExponent(text.set)));
  if (!text.software.empty()) chunks.emplace_back(kSoftwareKey, text.software);
  if (letters || text.coefficientsText) chunks.emplace_back(kCommentKey, RenderCommand(text));
  return chunks;
}

std::string PaletteText(const CycleColours& colours) {
  std::string text;
  for (const Rgb& colour : colours) {
    // Three bytes printed with %02x make exactly six digits, and one more char holds the
    // terminator.
    char group[kColourDigits + 1];
    snprintf(group, sizeof group, "%02x%02x%02x", colour.red, colour.green, colour.blue);
    if (!text.empty()) text += kColourSeparator;
    text += group;
  }
  return text;
}

std::optional<CycleColours> ParsePaletteText(const std::string& text) {
  // For 120 colours this is 120 x 7 - 1 = 839 characters. Settling the length first keeps every
  // index in the loops below inside the text.
  if (text.size() != kColourCycle * (kColourDigits + 1) - 1) return std::nullopt;
  CycleColours colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    // Group i starts at 7i with its separator just before it: group 1 starts at 7 and its space is
    // at 6.
    const size_t start = i * (kColourDigits + 1);
    if (i > 0 && text[start - 1] != kColourSeparator) return std::nullopt;
    uint32_t colour = 0;
    for (size_t d = 0; d < kColourDigits; ++d) {
      const int digit = HexValue(text[start + d]);
      if (digit < 0) return std::nullopt;
      // Each digit moves the earlier ones up four bits, so "abcdef" becomes 0xabcdef, and red is
      // then the top byte, 0xab.
      colour = colour << 4 | static_cast<uint32_t>(digit);
    }
    colours[i] = Rgb{static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8 & 0xFF),
                     static_cast<uint8_t>(colour & 0xFF)};
  }
  return colours;
}

// Keys are looked up by name, so the order of the chunks does not matter. Refusals follow the
// order of the checks: a file with both a bad map and a bad view is told of the map.
PictureTextResult ParsePictureChunks(const std::vector<TextChunk>& chunks) {
  PictureText text;
  const std::string* map = Find(chunks, kMapKey);
  const std::string* coefficients = Find(chunks, kCoefficientsKey);
  if (map == nullptr && coefficients == nullptr) return Refused("has no Map text: there is no map to render again");
  if (map != nullptr) {
    bool lettersOk = map->size() == 12;
    for (char c : *map) lettersOk = lettersOk && c >= 'A' && c <= 'Y';
    if (!lettersOk) return Refused("Map text " + Quoted(*map) + " is not twelve letters A to Y");
    text.set = DecodeLetters(map->c_str(), map->size());
  }
  if (coefficients != nullptr) {
    const std::optional<CoefficientSet> set = ParseCoefficientsText(*coefficients);
    if (!set) return Refused("Coefficients text " + Quoted(*coefficients) + " is not twelve numbers a0,...,a11");
    // An empty optional differs from any string, so coefficients without exact letters are refused
    // beside a Map text even when they lie close to it.
    if (map != nullptr && ExactLetters(*set) != *map)
      return Refused("Map text " + Quoted(*map) + " and Coefficients text " + Quoted(*coefficients) +
                     " name different maps");
    text.set = *set;
  }

  const std::string* view = Find(chunks, kViewKey);
  if (view == nullptr) return Refused("has no View text");
  double bounds[4];
  if (!ParseNumbers(*view, 4, bounds)) {
    return Refused("View text " + Quoted(*view) + " is not four numbers left,right,top,bottom");
  }
  // The bounds are taken as they stand, with no test of order or finiteness, because a reversed or
  // infinite view also renders a picture.
  text.frame.left = bounds[0];
  text.frame.right = bounds[1];
  text.frame.top = bounds[2];
  text.frame.bottom = bounds[3];

  const std::string* size = Find(chunks, kSizeKey);
  if (size == nullptr) return Refused("has no Size text");
  if (!ParseSize(*size, text.frame.width, text.frame.height)) {
    return Refused("Size text " + Quoted(*size) + " is not a width,height of at least 1,1");
  }

  if (const std::string* colormap = Find(chunks, kColormapKey)) text.colormapPath = *colormap;
  std::vector<std::string> warnings;
  if (const std::string* palette = Find(chunks, kPaletteKey)) {
    text.palette = ParsePaletteText(*palette);
    if (!text.palette) {
      warnings.push_back("Palette text " + Quoted(*palette) + " is not 120 colours rrggbb: passed over");
    }
  }
  if (const std::string* smoothing = Find(chunks, kSmoothingKey)) {
    uint64_t value = 0;
    // 0 is refused, since an unsmoothed picture has no such chunk. The warning spells out the
    // limit 8, so it has to follow kMostSmoothing.
    if (ParseWholeNumber(*smoothing, 1, kMostSmoothing, value)) {
      text.smoothing = static_cast<int32_t>(value);
    } else {
      warnings.push_back("Smoothing text " + Quoted(*smoothing) +
                         " is not a number from 1 to 8: passed over");
    }
  }
  if (const std::string* colouring = Find(chunks, kColouringKey)) {
    if (const std::optional<Colouring> read = ParseColouringText(*colouring)) {
      text.colouring = *read;
    } else {
      warnings.push_back("Colouring text " + Quoted(*colouring) + " is not a mode (" + ColourModeNames() +
                         "), a speed above 0 and an offset: passed over");
    }
  }
  if (const std::string* seed = Find(chunks, kSeedKey)) {
    uint64_t value = 0;
    // The range is checked in 64 bits before narrowing, so 4294967296 is refused and does not wrap
    // to seed 0.
    if (ParseWholeNumber(*seed, 0, UINT32_MAX, value)) {
      text.seed = static_cast<uint32_t>(value);
    } else {
      warnings.push_back("Seed text " + Quoted(*seed) + " is not a number from 0 to 4294967295: passed over");
    }
  }
  if (const std::string* lyapunov = Find(chunks, kLyapunovKey)) {
    // "nan" gives an optional that holds a NaN, which counts as read; only an empty optional
    // brings the warning.
    text.lyapunov = ParseLyapunovText(*lyapunov);
    if (!text.lyapunov)
      warnings.push_back("Lyapunov text " + Quoted(*lyapunov) + " is not a number: passed over");
  }
  if (const std::string* score = Find(chunks, kScoreKey)) {
    text.score = ParseScore(*score);
    if (!text.score)
      warnings.push_back("Score text " + Quoted(*score) + " is not a number from 0 to 100: passed over");
  }
  if (const std::string* software = Find(chunks, kSoftwareKey)) text.software = *software;
  return {text, {}, std::move(warnings)};
}
