// The orbit of a point drawn over the viewer's picture: where its steps lie
// on the canvas of a view, and the polyline through them, coloured from the
// first step to the escape. Steps far off the canvas (an escaping orbit's
// last ones may lie a million times the view's size away) are clipped in
// doubles before Qt sees them, so no coordinate overflows Qt's integer
// rasteriser and every segment keeps its direction.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "engine/map/escape.h"
#include "engine/map/orbit.h"

class QPainter;

/// Whether the orbit from start escapes within its steps (the step cap
/// reached without escaping, it does not).
bool OrbitEscapes(const PlanePoint& start, const Orbit& orbit);

/// The status bar's text for the orbit: "orbit: N steps", or "orbit: does
/// not escape in N steps".
QString OrbitSummary(const PlanePoint& start, const Orbit& orbit);

/// Where point lies on the canvas of frame, in pixel positions (fractions
/// kept): the inverse of PointAt.
QPointF CanvasPosition(const PictureFrame& frame, const PlanePoint& point);

/// The orbit's path on the canvas of frame: the start, then each step.
QPolygonF OrbitPath(const PictureFrame& frame, const PlanePoint& start, const Orbit& orbit);

/// The part of the segment from a to b inside rect, into a and b; false
/// when none of it is (or a coordinate is not finite).
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rect);

/// Draws path (OrbitPath) over a canvas of size: each segment in the colour
/// of its step, from pale yellow at the first to red at the last, over a
/// dark edge that keeps it seen on any colour; a dot at each step and a ring
/// at the start.
void DrawOrbit(QPainter& painter, const QPolygonF& path, const QSizeF& canvas);
