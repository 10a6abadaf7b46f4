// The encodings of PNG text: a tEXt chunk holds Latin-1, an iTXt chunk
// UTF-8. Our texts (paths, command lines) are UTF-8 wherever they come from.
// And the one way a text a file gave is shown.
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

/// text, which a file gave (a picture's text, a file's name), as it may be
/// shown on a terminal, in a log or in a line of tab-separated columns,
/// where a control character would act (an escape sequence) or forge a line
/// or a column: tab, line feed and carriage return as \t, \n and \r, the
/// other control characters of ASCII as \xHH, the control characters
/// U+0080 to U+009F and the line and paragraph separators U+2028 and U+2029
/// as \uHHHH, and each byte that is not part of well-formed UTF-8 as \xHH.
/// Everything else is kept as it is.
std::string PrintableText(std::string_view text);
