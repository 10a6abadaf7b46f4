#include "windowed/picture_windows/orbit_drawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/map/escape_rules.h"
#include "windowed/pictures/view_geometry.h"

namespace {

/// Pixels beyond the canvas that segments are clipped to: far enough that
/// the clip's edges never show, near enough for any rasteriser.
constexpr double kClipMargin = 4096;
/// The first step's colour and the last's.
constexpr QRgb kFirstStep = qRgb(255, 244, 160);
constexpr QRgb kLastStep = qRgb(255, 30, 30);
/// Pen widths of a segment and of the dark edge under it, in pixels.
constexpr double kLineWidth = 2;
constexpr double kEdgeWidth = 4.5;
constexpr double kDotRadius = 2.25;
constexpr double kStartRadius = 5;

QColor StepColour(qsizetype step, qsizetype steps) {
  const double t = steps > 1 ? static_cast<double>(step) / static_cast<double>(steps - 1) : 1.0;
  const auto mix = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
  return QColor(mix(qRed(kFirstStep), qRed(kLastStep)), mix(qGreen(kFirstStep), qGreen(kLastStep)),
                mix(qBlue(kFirstStep), qBlue(kLastStep)));
}

}  // namespace

bool OrbitEscapes(const PlanePoint& start, const Orbit& orbit) {
  // Under the cap the loop ended by escaping; at the cap, the last point
  // tells, by the test the renderer would have made next.
  if (orbit.count < kStepCap) return true;
  const PlanePoint last = orbit.points.empty() ? start : orbit.points.back();
  return PixelEscaped(last.x * last.x + last.y * last.y);
}

QString OrbitSummary(const PlanePoint& start, const Orbit& orbit) {
  if (!OrbitEscapes(start, orbit))
    return QStringLiteral("orbit: does not escape in %1 steps").arg(orbit.count);
  return orbit.count == 1 ? QStringLiteral("orbit: 1 step")
                          : QStringLiteral("orbit: %1 steps").arg(orbit.count);
}

QPointF CanvasPosition(const PictureFrame& frame, const PlanePoint& point) {
  const View view = View::Of(frame);
  return QPointF((point.x - view.left) * view.xscale, (view.top - point.y) * view.yscale);
}

QPolygonF OrbitPath(const PictureFrame& frame, const PlanePoint& start, const Orbit& orbit) {
  QPolygonF path;
  path.reserve(static_cast<qsizetype>(orbit.points.size()) + 1);
  path.append(CanvasPosition(frame, start));
  for (const PlanePoint& point : orbit.points) path.append(CanvasPosition(frame, point));
  return path;
}

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rect) {
  // Liang and Barsky's clip: the segment as a + t (b - a) for t in [0, 1],
  // narrowed by each edge in turn.
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) {
    return false;
  }
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  double enter = 0, leave = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
  for (int edge = 0; edge < 4; ++edge) {
    if (p[edge] == 0) {
      if (q[edge] < 0) return false;  // parallel to the edge and outside it
      continue;
    }
    const double t = q[edge] / p[edge];
    if (p[edge] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter > leave) return false;
  }
  const QPointF from = a;
  a = QPointF(from.x() + enter * dx, from.y() + enter * dy);
  b = QPointF(from.x() + leave * dx, from.y() + leave * dy);
  return true;
}

void DrawOrbit(QPainter& painter, const QPolygonF& path, const QSizeF& canvas) {
  if (path.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bound =
      QRectF(QPointF(0, 0), canvas).adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin);
  const QRectF seen =
      QRectF(QPointF(0, 0), canvas).adjusted(-kStartRadius, -kStartRadius, kStartRadius, kStartRadius);
  const qsizetype steps = path.size() - 1;
  // The dark edges first, all of them, so no segment's edge covers
  // another's colour where they cross.
  const QColor edge(0, 0, 0, 190);
  for (int pass = 0; pass < 2; ++pass) {
    for (qsizetype i = 1; i < path.size(); ++i) {
      QPointF a = path[i - 1], b = path[i];
      if (!ClipSegment(a, b, bound)) continue;
      const QColor colour = pass == 0 ? edge : StepColour(i - 1, steps);
      painter.setPen(QPen(colour, pass == 0 ? kEdgeWidth : kLineWidth, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(a, b);
    }
  }
  painter.setPen(QPen(edge, 1));
  for (qsizetype i = 1; i < path.size(); ++i) {
    if (!seen.contains(path[i])) continue;
    painter.setBrush(StepColour(i - 1, steps));
    painter.drawEllipse(path[i], kDotRadius, kDotRadius);
  }
  if (seen.contains(path[0])) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 3.5));
    painter.drawEllipse(path[0], kStartRadius, kStartRadius);
    painter.setPen(QPen(Qt::white, 1.75));
    painter.drawEllipse(path[0], kStartRadius, kStartRadius);
  }
  painter.restore();
}
