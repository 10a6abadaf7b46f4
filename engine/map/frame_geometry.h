// Where the pixels of a picture's frame lie in the plane, and the frame a
// view becomes at another size: the one rule drovik's viewer follows when
// its window changes and that a zoom video of another size than its picture
// starts from, in drovik and in ombrith.
#pragma once

#include <cstdint>

#include "engine/map/escape.h"
#include "engine/map/orbit.h"  // PlanePoint

/// The point at pixel position (column, row) of frame; whole numbers give the
/// corners View::X and View::Y give.
PlanePoint PointAt(const PictureFrame& frame, double column, double row);

/// The frame of width x height pixels with frame's centre and pixel shape
/// that shows all of frame's view (more of the plane along one side when the
/// aspects differ): widened about its centre, never stretched. The very
/// same bounds when the aspect is unchanged (width x frame.height = height x
/// frame.width), so that a picture taken to another size of its aspect shows
/// its own view to the last bit.
PictureFrame Resized(const PictureFrame& frame, int32_t width, int32_t height);
