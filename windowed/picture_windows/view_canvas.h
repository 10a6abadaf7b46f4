// The area the viewer draws its views in, and the mouse and keys that move
// them. The view shown is drawn where its bounds lie in the view asked for,
// so a zoom or pan shows at once, coarse, until its render arrives.
// The mouse: a left press is a rectangle drag, a click or a held zoom in
// (HeldZoom tells which), a right press a held zoom out, a middle drag pans,
// the wheel zooms. Ctrl with the left button (or the left button alone with
// the Orbit tool) shows the orbit of the point pressed, and the orbit
// follows the pointer while the button or Ctrl is held; a plain left click
// or Escape takes it away. One button at a time: others pressed meanwhile
// are ignored. The arrow keys pan. The canvas tells its owner, the viewer,
// what the user did; the viewer moves the view.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRubberBand>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "engine/map/escape.h"
#include "engine/map/orbit.h"
#include "windowed/picture_windows/render_worker.h"

class QAction;

/// Factor of one wheel step and of the + and - keys.
constexpr double kWheelZoom = 1.25;
/// Part of the window an arrow key moves the view by.
constexpr double kArrowPan = 0.125;

/// What a canvas shows and whom it tells of the user's moves: the viewer
/// (ViewerWindow, where each is described).
class CanvasOwner {
 public:
  virtual std::shared_ptr<const RenderedView> Shown() const = 0;
  virtual const QImage& ShownImage() const = 0;
  /// A morph's preview frame, shown fitted in place of the view; null: none.
  virtual const QImage& PreviewImage() const = 0;
  virtual PictureFrame Frame() const = 0;
  virtual const std::optional<Orbit>& ShownOrbit() const = 0;
  virtual QPolygonF OrbitPathShown() const = 0;
  virtual QAction* OrbitAction() const = 0;
  virtual bool Moving() const = 0;

  virtual void ZoomToRectangle(const QRectF& rect) = 0;
  virtual void ZoomAt(const QPointF& point, double factor) = 0;
  virtual void Pan(double dx, double dy) = 0;
  virtual void ShowPointAt(const QPointF& position) = 0;
  virtual void ShowOrbitAt(const QPointF& position) = 0;
  virtual void ClearOrbit() = 0;
  /// A held zoom's button went down at position (the left one: zoomIn),
  /// the pointer moved with it down, and it went up: true when it had
  /// started zooming.
  virtual void PressHold(bool zoomIn, const QPointF& position) = 0;
  virtual void MoveHold(const QPointF& position) = 0;
  virtual bool EndHold() = 0;
  /// Shift went down or up: a held zoom goes fast while it is down.
  virtual void SetFastMotion(bool fast) = 0;
  virtual void CanvasResized(const QSize& size) = 0;
  /// The pointer left the canvas: no point is under it.
  virtual void PointerLeft() = 0;

 protected:
  ~CanvasOwner() = default;
};

class ViewCanvas : public QWidget {
 public:
  /// A canvas in parent showing what owner holds, and telling it of the
  /// user's moves.
  ViewCanvas(CanvasOwner* owner, QWidget* parent);

  QSize sizeHint() const override;
  /// The text shown while there is no picture.
  void SetMessage(const QString& message) { message_ = message; }
  /// A held zoom started: the press is no rectangle.
  void HoldStarted() { band_.hide(); }
  /// Ends the drag in progress, changing no view but the held zoom's.
  void EndDrag();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  enum class Drag { kNone, kHeld, kOrbit, kPan };
  CanvasOwner* owner_;
  QString message_ = QStringLiteral("Reading...");
  QRubberBand band_;
  Drag dragging_ = Drag::kNone;
  Qt::MouseButton button_ = Qt::NoButton;
  QPointF pressed_;
  QPointF panOffset_;
};
