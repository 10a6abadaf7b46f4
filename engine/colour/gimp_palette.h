// The GIMP palette file (.gpl) as a source of cycle colours: a first line
// "GIMP Palette", optional "Name:" and "Columns:" lines, comments starting
// with '#', and one colour a line as three numbers 0 to 255 and an optional
// name. Its colours, in file order, are spread around the 120-colour cycle.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/colour/colouring.h"

/// Most colours a palette file may hold.
constexpr int kMostGimpColours = 4096;
/// Most characters in one line, its line break not counted.
constexpr int kGimpLineChars = 1024;
/// Most lines a palette file may have, comments and blank lines included.
constexpr int kMostGimpLines = 65536;

/// True when the first line of a file (without its line break) marks a GIMP
/// palette: "GIMP Palette", then nothing but spaces.
bool IsGimpPaletteStart(std::string_view firstLine);

/// The colours of a GIMP palette file in file order (1 to kMostGimpColours),
/// gpl open at its start; nothing, with error saying what is wrong and on
/// which line, for a file that is not one, cannot be read, holds no colour,
/// a bad line, too long a line, too many lines or too many colours.
std::optional<std::vector<Rgb>> ReadGimpColours(FILE* gpl, std::string& error);

/// The cycle colours of a GIMP palette file: its colours spread by
/// CyclicGradient. Nothing, with error, as ReadGimpColours.
std::optional<CycleColours> ReadGimpPalette(FILE* gpl, std::string& error);
