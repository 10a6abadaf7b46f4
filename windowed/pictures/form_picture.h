// A view that a picture window hands to the main dialog's form.
#pragma once

#include <functional>
#include <string>

#include "engine/escape.h"

/// What "Use in Form" gives the main dialog: the map's exact code, the view
/// and size, and the colormap (empty: the built-in palette).
struct FormPicture {
  std::string code;
  PictureFrame frame;
  std::string colormapPath;
};
using UseInForm = std::function<void(const FormPicture&)>;
