#include "engine/files/text_encoding.h"

#include <cstdint>
#include <cstdio>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// A well-formed UTF-8 sequence: its length in bytes (0: none starts here)
/// and the code point it stands for.
struct Utf8Sequence {
  size_t length = 0;
  uint32_t code = 0;
};

/// The well-formed UTF-8 sequence at text[at], or one of length 0.
Utf8Sequence Utf8SequenceAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  size_t length = 0;
  uint32_t value = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};  // a continuation byte, or a lead that only overlong forms use
  }
  if (text.size() - at < length) return {};
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return {};
    value = value << 6 | (byte(i) & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < least || surrogate || value > 0x10FFFF) return {};
  return {length, value};
}

/// True for a code point that acts rather than shows: a control character,
/// or a line or paragraph separator, which some readers end a line at.
bool ActsOnTheLine(uint32_t code) {
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

/// Appends the escape of code: a byte that is no UTF-8 (byte), or a code
/// point that ActsOnTheLine.
void AppendEscape(std::string& shown, uint32_t code, bool byte) {
  char escape[8];
  if (code == '\t' || code == '\n' || code == '\r') {
    shown += '\\';
    shown += code == '\t' ? 't' : code == '\n' ? 'n' : 'r';
    return;
  }
  snprintf(escape, sizeof escape, byte || code < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(code));
  shown += escape;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Utf8Sequence sequence = Utf8SequenceAt(text, at);
    if (sequence.length == 0) {
      AppendEscape(shown, static_cast<unsigned char>(text[at]), true);
      ++at;
      continue;
    }
    if (ActsOnTheLine(sequence.code)) {
      AppendEscape(shown, sequence.code, false);
    } else {
      shown.append(text, at, sequence.length);
    }
    at += sequence.length;
  }
  return shown;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8SequenceAt(text, at).length;
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | code >> 6);
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

std::string Utf8OfLatin1Chunk(std::string_view text) {
  return IsUtf8(text) ? std::string(text) : Latin1ToUtf8(text);
}
