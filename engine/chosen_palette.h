// The palette in force for a run: the one place it comes from, whether the
// colours were given directly, named, or read from a colormap or a GIMP
// palette file.
#pragma once

#include <cstdio>

#include "engine/bitmap.h"
#include "engine/colouring.h"
#include "engine/run_log.h"
#include "engine/settings.h"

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
