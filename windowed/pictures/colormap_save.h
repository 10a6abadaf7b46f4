// "Save Palette...": the colours in force written as a colormap file, the
// text file of "red green blue" lines that every colour chooser of these
// programs reads, on disk whole or not at all.
#pragma once

#include <string>

#include "engine/map/settings.h"

/// The colormap text that reads back to colours: one "red green blue" line
/// a colour. The reader takes a file's lines in reverse (its first line is
/// entry 119), so entry 119 comes first.
std::string ColormapText(const CycleColours& colours);

/// Writes colours as a colormap file at path: a new file beside it takes
/// the name once every byte is written. False, with a file that was there
/// left as it was, when it cannot be written.
bool SaveColormap(const std::string& path, const CycleColours& colours);
