/*
 * Reads keyframe text into a list of keyframes and writes such a list back as text.
 * ReadKeyframesFile loads a bounded number of bytes and hands them to ParseKeyframes, which cuts
 * them into lines, splits each into fields and lets ReadKeyframe check them against the keyframes
 * already taken. The first problem ends the reading: the result is then an empty list and one
 * error line, so a caller tells failure by the error text not being empty.
 */
#include "engine/video/keyframes.h"

#include <cstdio>
#include <vector>

#include "engine/files/regular_file.h"
#include "engine/files/text_encoding.h"
#include "engine/files/whole_number.h"
#include "engine/map/letter_code.h"
#include "engine/picture/picture_text.h"

namespace {

constexpr char kCommentMark = '#';
constexpr const char* kHeader =
    "# ombrith keyframes\n"
    "# seconds  map (code or 12 coefficients)  view (l,r,t,b)\n";
/// Bytes of a bad field a message quotes: a crafted file makes no long line.
constexpr size_t kMostQuoted = 60;

// Cuts before escaping, so the limit counts bytes of the field, not of the message: 200 bytes of
// \x01 come out as 60 escapes of four characters each, then the dots.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += PrintableText(text.substr(0, kMostQuoted));
  quoted += text.size() > kMostQuoted ? "...\"" : "\"";
  return quoted;
}

// The carriage return counts as blank so that lines ending in \r\n read like the others. A newline
// never gets here, as ParseKeyframes splits on it.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// The fields of a line, its comment dropped.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  // Without a mark find gives npos, and substr then keeps the whole line.
  line = line.substr(0, line.find(kCommentMark));
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && Blank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !Blank(line[end])) ++end;
    // Blanks at the end of a line leave end equal to at; without this test they would add an empty
    // field and the count of three would fail.
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Z is outside the alphabet, so a word such as PTIIXRELJCXZ is no code and goes on to the
// coefficient parser, which refuses it too.
bool IsCode(std::string_view text) {
  if (text.size() != 12) return false;
  for (const char c : text) {
    if (c < 'A' || c > 'Y') return false;
  }
  return true;
}

/// The four numbers l,r,t,b of a view, each finite; none otherwise.
std::optional<ViewBounds> ParseView(std::string_view text) {
  double v[4];
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    // The last number takes all the text that is left, so a fifth value stays inside it: in
    // "-1.5,2.5,1,-2,3" the fourth piece is "-2,3", which is no number.
    const size_t comma = i < 3 ? text.find(',', at) : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<double> number = ParseDecimalNumber(std::string(text.substr(at, comma - at)));
    if (!number) return std::nullopt;
    v[i] = *number;
    at = comma + 1;
  }
  if (at != text.size() + 1) return std::nullopt;
  return ViewBounds{v[0], v[1], v[2], v[3]};
}

std::string ViewText(const ViewBounds& v) {
  return ShortestDecimalText(v.left) + "," + ShortestDecimalText(v.right) + "," + ShortestDecimalText(v.top) +
         "," + ShortestDecimalText(v.bottom);
}

/// The keyframe of one line's three fields, or what is wrong with it.
std::string ReadKeyframe(const std::vector<std::string_view>& fields, const std::vector<Keyframe>& before,
                         Keyframe& k) {
  if (fields.size() != 3)
    return "needs three fields, seconds, map and view, not " + std::to_string(fields.size());
  const std::optional<double> seconds = ParseDecimalNumber(std::string(fields[0]));
  if (!seconds || *seconds < 0 || *seconds > kMostVideoSeconds)
    return "seconds " + Quoted(fields[0]) + " is not a decimal number from 0 to " +
           std::to_string(static_cast<int64_t>(kMostVideoSeconds));
  if (before.empty() && *seconds != 0) return "the first keyframe is at 0 seconds, not " + Quoted(fields[0]);
  // Strictly later, so equal times are refused too. MorphPath searches the keyframes by time and
  // relies on this order.
  if (!before.empty() && !(*seconds > before.back().seconds))
    return "seconds " + Quoted(fields[0]) + " is not after the keyframe before it (" +
           ShortestDecimalText(before.back().seconds) + ")";
  k.seconds = *seconds;
  if (IsCode(fields[1])) {
    // The field is a view into the line with no terminator of its own, so its length goes along.
    k.set = DecodeLetters(fields[1].data(), fields[1].size());
  } else if (const std::optional<CoefficientSet> set = ParseCoefficientsText(std::string(fields[1]))) {
    k.set = *set;
  } else {
    return "map " + Quoted(fields[1]) + " is neither twelve letters A to Y nor twelve numbers a0,...,a11";
  }
  const std::optional<ViewBounds> view = ParseView(fields[2]);
  if (!view) return "view " + Quoted(fields[2]) + " is not four numbers l,r,t,b";
  // Equal edges are refused as well: MorphPath takes the logarithm of the width and divides by it
  // for the aspect.
  if (!(view->right > view->left && view->top > view->bottom))
    return "view " + Quoted(fields[2]) + " needs right above left and top above bottom";
  k.view = *view;
  // Empty means success. After a problem k may be partly filled, and the caller drops it.
  return {};
}

}  // namespace

std::pair<std::vector<Keyframe>, std::string> ParseKeyframes(std::string_view text, const std::string& name) {
  // where is empty for a problem of the whole file, or a colon and the line number. Keyframes read
  // before the problem are not returned.
  const auto refuse = [&name](const std::string& where, const std::string& what) {
    return std::make_pair(std::vector<Keyframe>(), name + where + ": " + what);
  };
  if (text.size() > kMostKeyframeFileBytes)
    return refuse("", "is larger than " + std::to_string(kMostKeyframeFileBytes) + " bytes");
  std::vector<Keyframe> keyframes;
  size_t at = 0;
  for (size_t line = 1; at < text.size(); ++line) {
    // A last line without a newline gives npos, which min turns into the end of the text.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view row = text.substr(at, end - at);
    at = end + 1;
    std::string where(1, ':');
    where += std::to_string(line);
    // Measured before the comment is dropped, so a long comment counts against the bound too.
    if (row.size() > kMostKeyframeLineBytes)
      return refuse(where, "is longer than " + std::to_string(kMostKeyframeLineBytes) + " bytes");
    const std::vector<std::string_view> fields = FieldsOf(row);
    // The loop's increment still runs, so blank and comment lines count in the line numbers of
    // messages.
    if (fields.empty()) continue;
    // Tested before the keyframe is added: a list of exactly the most is accepted, and only one
    // more is refused.
    if (keyframes.size() == kMostKeyframes)
      return refuse(where, "is past the most keyframes a file holds, " + std::to_string(kMostKeyframes));
    Keyframe k;
    if (std::string problem = ReadKeyframe(fields, keyframes, k); !problem.empty()) return refuse(where, problem);
    keyframes.push_back(k);
  }
  if (keyframes.size() < 2)
    return refuse("", "needs at least two keyframes, has " + std::to_string(keyframes.size()));
  return {std::move(keyframes), {}};
}

std::string KeyframesText(const std::vector<Keyframe>& keyframes) {
  std::string text = kHeader;
  for (const Keyframe& k : keyframes) {
    // Letters are used only when they stand for the very same coefficients; otherwise the numbers
    // are written out, so nothing is rounded to a code.
    const std::optional<std::string> letters = ExactLetters(k.set);
    text += ShortestDecimalText(k.seconds) + " " + (letters ? *letters : CoefficientsText(k.set)) + " " +
            ViewText(k.view) + "\n";
  }
  return text;
}

std::pair<std::vector<Keyframe>, std::string> ReadKeyframesFile(const std::string& path) {
  const std::string name = PrintableText(path);
  RegularFile file(path);
  FILE* in = file.ReleaseToStream();
  if (in == nullptr) return {{}, name + ": cannot be read (" + file.error() + ")"};
  // One byte past the bound tells a file that is too large.
  std::string text(kMostKeyframeFileBytes + 1, '\0');
  const size_t got = fread(text.data(), 1, text.size(), in);
  // The error flag has to be read before fclose, which ends the stream's life.
  const bool failed = ferror(in) != 0;
  fclose(in);
  if (failed) return {{}, name + ": cannot be read"};
  // Drops the unread zero bytes, which would otherwise be parsed as text. A file past the bound
  // still fills the whole buffer, and ParseKeyframes refuses it by its size.
  text.resize(got);
  return ParseKeyframes(text, name);
}
