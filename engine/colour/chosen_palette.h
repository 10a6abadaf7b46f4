// The palette in force for a run: the one place it comes from, whether the
// colours were given directly, named, or read from a colormap or a GIMP
// palette file.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "engine/colour/colouring.h"
#include "engine/files/run_log.h"
#include "engine/map/palette_entries.h"
#include "engine/map/settings.h"

/// The palette in force for settings s: the colours given directly when
/// s.palette holds some; else the colormap file's when s.useColormap, read
/// anew each time (a file whose first line is "GIMP Palette" is read as one,
/// its colours spread round the cycle); else the named palette when
/// s.paletteName names one; else the built-in one. A colormap that cannot be
/// opened or read is reported to messages and the built-in palette given.
Palette ChosenPalette(const EngineSettings& s, const MessageSink& messages);

/// The palette of a colour file open at its start: a GIMP palette when its
/// first line says so, else a colormap. One that cannot be read is reported
/// to messages (naming path) and the built-in palette given.
Palette PaletteOfColourFile(FILE* file, const char* path, const MessageSink& messages);

/// The palette of a colour file open at its start as PaletteOfColourFile
/// reads it, for a window that keeps the colours it shows unless the file
/// gives some: none, with problem saying why ("holds no colours"), when the
/// file cannot be read, is a GIMP palette that does not read, or is a
/// colormap none of whose colour lines holds a number (an empty file, a text
/// such as "hello world"), where a run takes the built-in colours or black.
std::optional<Palette> ColoursOfColourFile(FILE* file, std::string& problem);
