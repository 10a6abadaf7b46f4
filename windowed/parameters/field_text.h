// The numbers of the form's edit fields: how their text reads and how a
// member is shown. A field reads only when its whole text, apart from blanks
// around it, is one number of the member's kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::optional<double> ReadDoubleField(std::string_view text);
std::optional<int32_t> ReadSignedField(std::string_view text);
/// Digits only (a leading "+" allowed): "-1" does not read.
std::optional<uint32_t> ReadUnsignedField(std::string_view text);

/// A double as the form shows it: the shortest of up to 15 significant
/// digits ("-5", "0.1", "0.123456789"), or of more when 15 would not read
/// back as the same double.
std::string ShowDoubleField(double value);
