// What the colour tests share: colours printed readably in failures.
#pragma once

#include <ostream>

#include "engine/colouring.h"

/// A colour as "(red, green, blue)".
inline std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  return out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}
