// The numbers of a view as the viewer shows them (its bounds, the point
// under the cursor): rounded to what the view's pixels can tell apart, so
// that a bound worked out by a zoom shows as -0.033, not as the
// -0.033333333333333215 its arithmetic left. The form, which must give the
// very double back, shows its fields otherwise (field_text).
#pragma once

#include <cstdint>
#include <string>

#include "engine/map/escape.h"

/// Decimal places that tell a tenth of one of frame's pixels apart: every
/// number of one view is shown with at most this many.
int ShownPlaces(const PictureFrame& frame);

/// The shortest text that reads back as value when it is at most a few
/// characters longer than value rounded to places decimals (-0.234375 at 5
/// places), else that rounded text, without trailing zeros and without a sign
/// before a zero (-0.033 for -0.033333333333333215 at 3 places).
std::string ViewNumberText(double value, int places);

/// The line of a view's bounds under the viewer's picture: "left -1.5  right
/// 2.5  top 1  bottom -2  (640 x 480)", each name kept with its number and
/// the size whole by no-break spaces, so a wrapped line breaks only between
/// them.
std::string ViewBoundsText(const PictureFrame& frame);

/// The point at the top-left corner of frame's pixel (column, row), as the
/// status bar names it: "x -0.5  y 0.25".
std::string ViewPointText(const PictureFrame& frame, int32_t column, int32_t row);
