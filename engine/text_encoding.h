// The encodings of PNG text: a tEXt chunk holds Latin-1, an iTXt chunk
// UTF-8. Our texts (paths, command lines) are UTF-8 wherever they come from.
#pragma once

#include <string>
#include <string_view>

/// True when every byte of text is ASCII (below 0x80): such a text means the
/// same in Latin-1 and UTF-8, and goes into a tEXt chunk.
bool IsAscii(std::string_view text);

/// True when text is well-formed UTF-8: no stray continuation byte, no
/// overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text);

/// text read as Latin-1 (ISO 8859-1), in UTF-8.
std::string Latin1ToUtf8(std::string_view text);

/// The value of a tEXt (or zTXt) chunk as UTF-8. Text that is well-formed
/// UTF-8 is taken as it is: our own older pictures wrote UTF-8 there, and
/// Latin-1 text with non-ASCII letters is almost never well-formed UTF-8.
/// Anything else is Latin-1, as the PNG standard has it, and converted.
std::string Utf8OfLatin1Chunk(std::string_view text);
