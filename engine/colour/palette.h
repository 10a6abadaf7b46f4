// A picture's palette: the built-in rainbow, or one read from a colormap
// text file, and its 120 colours in use.
#pragma once

#include <cstdio>

#include "engine/files/run_log.h"
#include "engine/map/palette_entries.h"
#include "engine/map/settings.h"

constexpr int kColormapLineChars = 255;  ///< most characters one colormap read takes

/// The built-in rainbow: six ramps of 20 around the colour wheel, then black.
Palette BuiltinPalette();

/// The palette of a colormap text file: its first 120 colours in reverse
/// order, then the 120th colour repeated. colormap is open for reading. A
/// file without a colour, or one that cannot be read (a folder), gives the
/// built-in palette and a message naming pathForMessages. heldNumber, when
/// given, tells whether any colour line read held a number: lines without
/// one ("hello world") keep the colour before, black at the start.
Palette ColormapPalette(FILE* colormap, const char* pathForMessages, const MessageSink& messages,
                        bool* heldNumber = nullptr);

/// Tells messages that the colormap at path could not be used (problem,
/// the path as PrintableText shows it, for a picture's text may have named
/// it, the reason when there is one) and that the built-in colours are.
void ReportColormapProblem(const MessageSink& messages, const char* problem, const char* path,
                           const char* reason);

/// The 120 colours in use of a palette.
CycleColours ColoursOf(const Palette& palette);

/// The palette of 120 colours given directly. Entries 120 to 255, which no
/// pixel uses, are filled as the palette they came from would have them:
/// black after the built-in colours, else entry 0 repeated as a colormap
/// file fills them; so a picture re-rendered from its recorded colours has
/// the very same palette.
Palette PaletteOf(const CycleColours& colours);
