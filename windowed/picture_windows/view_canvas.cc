/*
 * Paints what the owner holds and turns mouse, wheel and key events into calls on it; the view,
 * the images and the orbit stay with the owner. The canvas keeps the message and the drag in
 * progress: a press sets dragging_, button_ and pressed_, moves read them, and the release or
 * EndDrag clears the drag. A pan lives in panOffset_ until the release hands it over as one move,
 * while a held zoom and an orbit are passed on as they happen.
 */
#include "windowed/picture_windows/view_canvas.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "windowed/picture_windows/orbit_drawing.h"
#include "windowed/pictures/held_zoom.h"

namespace {

/// The views' area when the window opens.
constexpr QSize kFirstCanvasSize(800, 600);

}  // namespace

ViewCanvas::ViewCanvas(CanvasOwner* owner, QWidget* parent)
    : QWidget(parent), owner_(owner), band_(QRubberBand::Rectangle, this) {
  // Without tracking, moves would arrive only with a button down, and the point under the pointer
  // could not be followed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt then clears nothing before a paint, so paintEvent must cover the whole area itself; its
  // black fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(16, 16);
}

QSize ViewCanvas::sizeHint() const { return kFirstCanvasSize; }

// The first case that holds is drawn alone: a morph's preview, the message when there is no image,
// an image without a map, and last the rendered view with its orbit.
void ViewCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (const QImage& preview = owner_->PreviewImage(); !preview.isNull()) {
    // Coarse, so enlarged smoothly, whole and centred.
    const QSize fitted = preview.size().scaled(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                      preview);
    return;
  }
  const QImage& image = owner_->ShownImage();
  if (image.isNull()) {
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, message_);
    return;
  }
  const std::shared_ptr<const RenderedView> shown = owner_->Shown();
  if (shown == nullptr) {  // an image that names no map: fitted
    // Shrunk to fit but not enlarged: on an 800 x 600 canvas a 1600 x 600 image is drawn at 800 x
    // 300, a 400 x 300 one as it is.
    QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
    if (image.width() <= width() && image.height() <= height()) fitted = image.size();
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, image);
    return;
  }
  const PictureFrame& frame = shown->frame;
  const View view = View::Of(owner_->Frame());
  // Bounds become pixels of the view asked for. If that view runs from 0 to 4 over 800 pixels
  // (xscale 200), a frame from 1 to 3 lands on pixels 200 to 600. Vertically the distance is taken
  // from the top, as values fall downwards.
  QRectF target(QPointF((frame.left - view.left) * view.xscale, (view.top - frame.top) * view.yscale),
                QPointF((frame.right - view.left) * view.xscale, (view.top - frame.bottom) * view.yscale));
  target.translate(panOffset_);
  // A frame that fills the canvas pixel for pixel is copied without scaling.
  if (target == QRectF(rect()) && image.size() == size()) {
    painter.drawImage(QPoint(0, 0), image);
  } else {
    // A coarse frame is enlarged smoothly: blocks of step x step pixels
    // would flicker as the view moves under them.
    if (shown->step > 1) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
  }
  if (owner_->ShownOrbit()) {
    // The orbit must shift with the picture during a pan, since the owner's view has not moved
    // yet.
    painter.translate(panOffset_);
    DrawOrbit(painter, owner_->OrbitPathShown(), size());
  }
}

void ViewCanvas::mousePressEvent(QMouseEvent* event) {
  owner_->SetFastMotion(event->modifiers().testFlag(Qt::ShiftModifier));
  // A drag whose button is pressed again, or is no longer down, lost its
  // release (to a window that took the mouse meanwhile): it ends here.
  if (dragging_ != Drag::kNone && (event->button() == button_ || !event->buttons().testFlag(button_))) {
    EndDrag();
  }
  if (dragging_ != Drag::kNone || owner_->Shown() == nullptr) return;
  pressed_ = event->position();
  button_ = event->button();
  const bool orbit = event->modifiers().testFlag(Qt::ControlModifier) || owner_->OrbitAction()->isChecked();
  if (button_ == Qt::LeftButton && orbit) {
    dragging_ = Drag::kOrbit;
    owner_->ShowOrbitAt(pressed_);
  } else if (button_ == Qt::LeftButton || button_ == Qt::RightButton) {
    // Whether this becomes a click, a rectangle or a held zoom is settled later, so the hold and,
    // for the left button, an empty band both start now.
    dragging_ = Drag::kHeld;
    owner_->PressHold(button_ == Qt::LeftButton, pressed_);
    if (button_ == Qt::LeftButton) {
      band_.setGeometry(QRect(pressed_.toPoint(), QSize()));
      band_.show();
    }
  } else if (button_ == Qt::MiddleButton) {
    dragging_ = Drag::kPan;
    setCursor(Qt::ClosedHandCursor);
  }
}

void ViewCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  owner_->ShowPointAt(at);
  owner_->SetFastMotion(event->modifiers().testFlag(Qt::ShiftModifier));
  // With Ctrl down an orbit already shown follows the pointer even when no button is pressed.
  if (dragging_ == Drag::kOrbit ||
      (event->modifiers().testFlag(Qt::ControlModifier) && owner_->ShownOrbit())) {
    owner_->ShowOrbitAt(at);
  }
  if (dragging_ == Drag::kHeld) {
    owner_->MoveHold(at);
    if (button_ == Qt::LeftButton && !owner_->Moving()) {
      band_.setGeometry(QRectF(pressed_, at).normalized().toRect());
    }
  } else if (dragging_ == Drag::kPan) {
    // Measured from the press, not added up move by move, so the picture stays under the pointer.
    panOffset_ = at - pressed_;
    update();
  }
}

void ViewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ == Drag::kNone || event->button() != button_) return;
  // Cleared before the owner is called, so the canvas has no drag left whatever those calls lead
  // to.
  const Drag drag = dragging_;
  dragging_ = Drag::kNone;
  band_.hide();
  if (drag == Drag::kHeld) {
    // When the hold has zoomed already, the same press must not zoom again as a rectangle.
    const bool zoomed = owner_->EndHold();
    if (zoomed || button_ != Qt::LeftButton) return;
    const QRectF dragged(pressed_, event->position());
    // Sizes are negative for a drag to the left or upwards, hence fabs. Both must be small for a
    // click; a long thin drag still zooms.
    if (std::fabs(dragged.width()) < kSmallestZoomDrag && std::fabs(dragged.height()) < kSmallestZoomDrag) {
      owner_->ClearOrbit();  // a plain click
    } else {
      owner_->ZoomToRectangle(dragged);
    }
  } else if (drag == Drag::kPan) {
    unsetCursor();
    // Reset before Pan moves the view, or the shift would be drawn twice.
    panOffset_ = QPointF();
    const QPointF moved = event->position() - pressed_;
    if (moved != QPointF()) owner_->Pan(moved.x(), moved.y());
  }
}

void ViewCanvas::wheelEvent(QWheelEvent* event) {
  // Qt gives 120 for a wheel notch. One notch zooms by 1.25, two by 1.5625, one back by 0.8, and
  // half a notch by about 1.118, so small steps add up to the same zoom.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0 || owner_->Shown() == nullptr) return;
  owner_->ZoomAt(event->position(), std::pow(kWheelZoom, steps));
}

void ViewCanvas::keyPressEvent(QKeyEvent* event) {
  // An eighth of the canvas: 100 pixels at 800 wide. The left arrow moves the picture right,
  // showing what lies to the left.
  const double across = width() * kArrowPan, down = height() * kArrowPan;
  switch (event->key()) {
    case Qt::Key_Left: owner_->Pan(across, 0); break;
    case Qt::Key_Right: owner_->Pan(-across, 0); break;
    case Qt::Key_Up: owner_->Pan(0, down); break;
    case Qt::Key_Down: owner_->Pan(0, -down); break;
    case Qt::Key_Escape:
      // With no orbit to take away, Escape is passed on for the parent to handle.
      if (!owner_->ShownOrbit()) {
        QWidget::keyPressEvent(event);
        return;
      }
      owner_->ClearOrbit();
      break;
    case Qt::Key_Shift:
      owner_->SetFastMotion(true);
      QWidget::keyPressEvent(event);
      return;
    default: QWidget::keyPressEvent(event); return;
  }
}

void ViewCanvas::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift) owner_->SetFastMotion(false);
  QWidget::keyReleaseEvent(event);
}

void ViewCanvas::resizeEvent(QResizeEvent*) { owner_->CanvasResized(size()); }

void ViewCanvas::leaveEvent(QEvent*) { owner_->PointerLeft(); }

// Undoes each kind of drag without asking which it was. The result of EndHold is ignored, so no
// rectangle is zoomed to, and a pan is dropped without being handed over; update() then draws the
// picture back in its place.
void ViewCanvas::EndDrag() {
  dragging_ = Drag::kNone;
  band_.hide();
  owner_->EndHold();
  panOffset_ = QPointF();
  unsetCursor();
  update();
}
