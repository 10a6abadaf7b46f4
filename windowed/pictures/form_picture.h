// A view that a picture window hands to the main dialog's form.
#pragma once

#include <functional>
#include <string>

#include "engine/map/escape.h"

/// What "Use in Form" gives the main dialog: the map's exact code, the view
/// and size, the colormap (empty: the built-in palette), and the picture file
/// the view came from, which a run from the form must not replace (empty:
/// none).
struct FormPicture {
  std::string code;
  PictureFrame frame;
  std::string colormapPath;
  std::string sourcePath;
};
/// Puts a view into the form; false when the form has a field to correct
/// first, and the view was not put in.
using UseInForm = std::function<bool(const FormPicture&)>;
