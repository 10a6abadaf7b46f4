// The one reader of whole numbers that people type or files hold as plain
// digits: the picture texts and the command line's long options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A whole number of plain decimal digits from least to most (most below
/// 2^32), as the texts and the command line's long options write them: no
/// sign, no space. False otherwise.
bool ParseWholeNumber(const std::string& text, uint64_t least, uint64_t most, uint64_t& value);

/// A finite decimal number that is the whole of text ("1.5", "-30", "2e-3"),
/// read to the nearest double whatever the locale: no space, no leading "+",
/// no "inf" or "nan". Nothing otherwise.
std::optional<double> ParseDecimalNumber(const std::string& text);

/// The shortest decimal text that reads back as value (to_chars), for a
/// finite value.
std::string ShortestDecimalText(double value);
