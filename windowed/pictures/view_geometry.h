// Where a view goes when the user zooms, pans or resizes the viewer: new
// bounds worked out from pixel positions with the renderer's own
// pixel-to-point mapping, so that a pixel corner the user points at is the
// point the engine computes there.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/map/escape.h"
#include "engine/map/frame_geometry.h"  // PointAt, Resized
#include "engine/map/orbit.h"           // PlanePoint

/// A rectangle in pixels of a frame, its corners in any order.
struct PixelRect {
  double x0, y0, x1, y1;
};

/// The frame, at the same size, that shows rect of frame. The rectangle is
/// first widened about its centre to the frame's aspect, so that pixels keep
/// their shape and nothing dragged over is left out.
PictureFrame ZoomedToRectangle(const PictureFrame& frame, const PixelRect& rect);

/// The frame, at the same size, whose scale is factor times frame's (above 1
/// zooms in) and where the point at (column, row) stays at that pixel.
PictureFrame ZoomedAbout(const PictureFrame& frame, double column, double row, double factor);

/// The frame, at the same size, whose top-left corner is frame's pixel
/// position (columns, rows): a drag by (dx, dy) pans by (-dx, -dy).
PictureFrame Panned(const PictureFrame& frame, double columns, double rows);

/// The frame that renders every step-th pixel of frame (step >= 1): ceil(width
/// / step) x ceil(height / step) pixels from frame's top-left corner, each
/// step pixels of frame wide and high, so it reaches a little past frame's
/// right and bottom when step does not divide its size. For frames shown
/// while the view moves, enlarged step times.
PictureFrame Coarsened(const PictureFrame& frame, int32_t step);

/// True when the frame can be rendered and its pixels are distinct points:
/// a size of at least one pixel, finite bounds in order, and neighbouring
/// pixel corners that differ (a zoom past the precision of a double stops
/// here).
bool UsableFrame(const PictureFrame& frame);

/// Whether a and b are the same view: the same bounds and size.
bool SameBounds(const PictureFrame& a, const PictureFrame& b);

/// A pixel of a frame.
struct Pixel {
  int32_t column, row;
};

/// The pixel of frame under position (x, y) in pixels of its canvas, whose
/// top-left corner is the point the viewer names there; none outside the
/// frame.
std::optional<Pixel> PixelUnder(const PictureFrame& frame, double x, double y);
