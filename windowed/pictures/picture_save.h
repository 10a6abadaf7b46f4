// Saving a view as a PNG file that is on disk whole or not at all: it is
// rendered into a new file beside the name, which takes the name only once
// every row is written.
#pragma once

#include <string>

#include "engine/map/palette_entries.h"
#include "engine/picture/png_picture.h"

struct PictureSaveResult {
  bool written = false;
  bool cancelled = false;  ///< rowWritten stopped it
};

/// Renders text (map, frame, smoothing) with palette into the PNG at path.
/// rowWritten hears of each row and stops the save by returning false;
/// whatever stopped it, no file is left behind and a file that was at path
/// stays as it was.
PictureSaveResult SavePngPicture(const std::string& path, const PictureText& text, const Palette& palette,
                                 const RenderMachine& machine, const RowWritten& rowWritten);
