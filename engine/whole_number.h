// The one reader of whole numbers that people type or files hold as plain
// digits: the picture texts and the command line's long options.
#pragma once

#include <cstdint>
#include <string>

/// A whole number of plain decimal digits from least to most (most below
/// 2^32), as the texts and the command line's long options write them: no
/// sign, no space. False otherwise.
bool ParseWholeNumber(const std::string& text, uint64_t least, uint64_t most, uint64_t& value);
