// A colour file (a colormap or a GIMP palette) a viewer is asked to colour
// its map with, by the user or by a picture that names it: its colours, or
// why the colours shown stay as they were. A picture's text may name any
// path: a pipe or a terminal would hold the reader (and the window's
// closing) forever, and a device can act when read, so only a regular file
// is read.
#pragma once

#include <optional>
#include <string>

#include "engine/map/palette_entries.h"

/// What reading a colour file came to.
struct ColourFileRead {
  std::optional<Palette> palette;  ///< none: the colours stay as they were
  std::string messages;            ///< for the user; empty when all went well
};

/// Reads the colour file at name (as the system names it).
ColourFileRead ReadColourFile(const std::string& name);
