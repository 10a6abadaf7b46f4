#include "windowed/picture_windows/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QRubberBand>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/chosen_palette.h"
#include "engine/framing.h"
#include "engine/gradients.h"
#include "engine/regular_file.h"
#include "windowed/picture_windows/colour_panel.h"
#include "windowed/picture_windows/orbit_drawing.h"
#include "windowed/picture_windows/picture_image.h"
#include "windowed/picture_windows/save_picture_dialog.h"
#include "windowed/picture_windows/video_dialog.h"
#include "windowed/pictures/colormap_save.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/pictures/view_text.h"
#include "windowed/widgets/help_menu.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/prompts.h"

namespace {

/// The views' area when the window opens.
constexpr QSize kFirstCanvasSize(800, 600);
/// Pixels around the line of bounds.
constexpr int kBoundsMargin = 3;
/// Milliseconds between the steps of a held zoom: each draws the last
/// frame rendered where the view now is, so the zoom looks smooth even
/// while a render takes longer.
constexpr int kMotionStepMs = 15;
/// The steps of the coarse frames drawn while a held zoom goes on, finer and
/// coarser, and the time a coarse frame may take before the next is drawn
/// coarser: 25 frames a second, with time left for colouring and drawing.
constexpr int kFinerCoarseStep = 2;
constexpr int kCoarserCoarseStep = 4;
constexpr qint64 kCoarseFrameMs = 30;

/// The same view: bounds and size.
bool SameBounds(const PictureFrame& a, const PictureFrame& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
         a.width == b.width && a.height == b.height;
}

/// A number of the view: rounded to what its pixels tell apart.
QString Number(double value, const PictureFrame& frame) {
  return QString::fromStdString(ViewNumberText(value, ShownPlaces(frame)));
}

/// The steady clock in milliseconds: bursts of steps are told apart by it.
ViewHistory::Moment SteadyNow() {
  return std::chrono::duration_cast<ViewHistory::Moment>(std::chrono::steady_clock::now().time_since_epoch());
}

/// A name and its value, kept together on one line when the bounds wrap.
QString Named(const char* name, double value, const PictureFrame& frame) {
  return QStringLiteral("%1\u00a0%2").arg(QString::fromLatin1(name), Number(value, frame));
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

/// Opens the colormap at name for reading when it is a regular file; else
/// none, with the reason in messages. A PNG's text may name any path: a pipe
/// or a terminal would hold the worker (and the window's closing) forever,
/// and a device can act when read, so only a regular file is read.
File OpenColormap(const std::string& name, std::string* messages) {
  RegularFile file(name);
  FILE* stream = file.ReleaseToStream();
  if (file.notRegular()) {
    *messages = "The colormap " + name + " is not a regular file: the colours stay as they were.";
  } else if (stream == nullptr) {
    *messages = "Cannot open the colormap " + name + " - " + file.error();
  }
  return File(stream, fclose);
}

}  // namespace

/// The area the views are drawn in, and the mouse and keys that move them.
class ViewCanvas : public QWidget {
 public:
  explicit ViewCanvas(ViewerWindow* viewer)
      : QWidget(viewer), viewer_(viewer), band_(QRubberBand::Rectangle, this) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(16, 16);
  }

  QSize sizeHint() const override { return kFirstCanvasSize; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage& image = viewer_->image_;
    if (image.isNull()) {
      painter.setPen(Qt::white);
      painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, message_);
      return;
    }
    if (viewer_->shown_ == nullptr) {  // an image that names no map: fitted
      QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
      if (image.width() <= width() && image.height() <= height()) fitted = image.size();
      const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
      painter.drawImage(target, image);
      return;
    }
    // The view shown is drawn where its bounds lie in the view asked for,
    // so a zoom or pan shows at once, coarse, until its render arrives.
    const PictureFrame& shown = viewer_->shown_->frame;
    const PictureFrame& wanted = viewer_->frame_;
    const View view = View::Of(wanted);
    QRectF target(QPointF((shown.left - view.left) * view.xscale, (view.top - shown.top) * view.yscale),
                  QPointF((shown.right - view.left) * view.xscale, (view.top - shown.bottom) * view.yscale));
    target.translate(panOffset_);
    if (target == QRectF(rect()) && image.size() == size()) {
      painter.drawImage(QPoint(0, 0), image);
    } else {
      // A coarse frame is enlarged smoothly: blocks of step x step pixels
      // would flicker as the view moves under them.
      if (viewer_->shown_->step > 1) painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(target, image);
    }
    if (viewer_->orbit_) {
      painter.translate(panOffset_);
      DrawOrbit(painter, viewer_->OrbitPathShown(), size());
    }
  }

  // The mouse: a left press is a rectangle drag, a click or a held zoom in
  // (HeldZoom tells which), a right press a held zoom out, a middle drag
  // pans. Ctrl with the left button (or the left button alone with the
  // Orbit tool) shows the orbit of the point pressed, and the orbit follows
  // the pointer while the button or Ctrl is held; a plain left click or
  // Escape takes it away. One button at a time: others pressed meanwhile
  // are ignored.
  void mousePressEvent(QMouseEvent* event) override {
    viewer_->fastMotion_ = event->modifiers().testFlag(Qt::ShiftModifier);
    // A drag whose button is pressed again, or is no longer down, lost its
    // release (to a window that took the mouse meanwhile): it ends here.
    if (dragging_ != Drag::kNone && (event->button() == button_ || !event->buttons().testFlag(button_))) {
      EndDrag();
    }
    if (dragging_ != Drag::kNone || viewer_->shown_ == nullptr) return;
    pressed_ = event->position();
    button_ = event->button();
    const bool orbit = event->modifiers().testFlag(Qt::ControlModifier) || viewer_->orbitAction_->isChecked();
    if (button_ == Qt::LeftButton && orbit) {
      dragging_ = Drag::kOrbit;
      viewer_->ShowOrbitAt(pressed_);
    } else if (button_ == Qt::LeftButton || button_ == Qt::RightButton) {
      dragging_ = Drag::kHeld;
      viewer_->motionPointer_ = pressed_;
      viewer_->held_.Press(button_ == Qt::LeftButton, pressed_.x(), pressed_.y(), viewer_->clock_());
      viewer_->motionTimer_.start();
      if (button_ == Qt::LeftButton) {
        band_.setGeometry(QRect(pressed_.toPoint(), QSize()));
        band_.show();
      }
    } else if (button_ == Qt::MiddleButton) {
      dragging_ = Drag::kPan;
      setCursor(Qt::ClosedHandCursor);
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const QPointF at = event->position();
    viewer_->ShowPointAt(at);
    viewer_->fastMotion_ = event->modifiers().testFlag(Qt::ShiftModifier);
    if (dragging_ == Drag::kOrbit || (event->modifiers().testFlag(Qt::ControlModifier) && viewer_->orbit_)) {
      viewer_->ShowOrbitAt(at);
    }
    if (dragging_ == Drag::kHeld) {
      viewer_->motionPointer_ = at;
      viewer_->held_.Move(at.x(), at.y());
      if (button_ == Qt::LeftButton && !viewer_->held_.Zooming()) {
        band_.setGeometry(QRectF(pressed_, at).normalized().toRect());
      }
    } else if (dragging_ == Drag::kPan) {
      panOffset_ = at - pressed_;
      update();
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (dragging_ == Drag::kNone || event->button() != button_) return;
    const Drag drag = dragging_;
    dragging_ = Drag::kNone;
    band_.hide();
    if (drag == Drag::kHeld) {
      const bool zoomed = viewer_->EndHold();
      if (zoomed || button_ != Qt::LeftButton) return;
      const QRectF dragged(pressed_, event->position());
      if (std::fabs(dragged.width()) < kSmallestZoomDrag && std::fabs(dragged.height()) < kSmallestZoomDrag) {
        viewer_->ClearOrbit();  // a plain click
      } else {
        viewer_->ZoomToRectangle(dragged);
      }
    } else if (drag == Drag::kPan) {
      unsetCursor();
      panOffset_ = QPointF();
      const QPointF moved = event->position() - pressed_;
      if (moved != QPointF()) viewer_->Pan(moved.x(), moved.y());
    }
  }

  void wheelEvent(QWheelEvent* event) override {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0 || viewer_->shown_ == nullptr) return;
    viewer_->ZoomAt(event->position(), std::pow(kWheelZoom, steps));
  }

  void keyPressEvent(QKeyEvent* event) override {
    const double across = width() * kArrowPan, down = height() * kArrowPan;
    switch (event->key()) {
      case Qt::Key_Left: viewer_->Pan(across, 0); break;
      case Qt::Key_Right: viewer_->Pan(-across, 0); break;
      case Qt::Key_Up: viewer_->Pan(0, down); break;
      case Qt::Key_Down: viewer_->Pan(0, -down); break;
      case Qt::Key_Escape:
        if (!viewer_->orbit_) {
          QWidget::keyPressEvent(event);
          return;
        }
        viewer_->ClearOrbit();
        break;
      case Qt::Key_Shift:
        viewer_->fastMotion_ = true;
        QWidget::keyPressEvent(event);
        return;
      default: QWidget::keyPressEvent(event); return;
    }
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Shift) viewer_->fastMotion_ = false;
    QWidget::keyReleaseEvent(event);
  }

  void resizeEvent(QResizeEvent*) override { viewer_->CanvasResized(size()); }
  void leaveEvent(QEvent*) override { viewer_->pointLabel_->clear(); }

 public:
  QString message_ = QStringLiteral("Reading...");
  /// A held zoom started: the press is no rectangle.
  void HoldStarted() { band_.hide(); }
  /// Ends the drag in progress, changing no view but the held zoom's.
  void EndDrag() {
    dragging_ = Drag::kNone;
    band_.hide();
    viewer_->EndHold();
    panOffset_ = QPointF();
    unsetCursor();
    update();
  }

 private:
  enum class Drag { kNone, kHeld, kOrbit, kPan };
  ViewerWindow* viewer_;
  QRubberBand band_;
  Drag dragging_ = Drag::kNone;
  Qt::MouseButton button_ = Qt::NoButton;
  QPointF pressed_;
  QPointF panOffset_;
};

ViewerWindow::ViewerWindow(const PictureWindowParts& parts, UseInForm useInForm, QWidget* parent)
    : QMainWindow(parent), parts_(parts), useInForm_(std::move(useInForm)), chosenPalette_(BuiltinPalette()),
      palette_(chosenPalette_), cycleRate_(kDefaultCycleRate), clock_(SteadyNow) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowIcon(ProgramIcon());
  // The bounds have a line of their own under the views, wrapped rather
  // than cut in a narrow window, and selectable so they can be copied.
  auto* central = new QWidget(this);
  canvas_ = new ViewCanvas(this);
  boundsLabel_ = new QLabel(central);
  boundsLabel_->setWordWrap(true);
  boundsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  boundsLabel_->setContentsMargins(kBoundsMargin, kBoundsMargin, kBoundsMargin, kBoundsMargin);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(canvas_, 1);
  layout->addWidget(boundsLabel_);
  setCentralWidget(central);
  // Both permanent: a message takes the room left of them and never hides
  // or covers them.
  orbitLabel_ = new QLabel(this);
  orbitLabel_->hide();
  statusBar()->addPermanentWidget(orbitLabel_);
  pointLabel_ = new QLabel(this);
  progress_ = new QProgressBar(this);
  progress_->setMaximumWidth(160);
  progress_->hide();
  statusBar()->addPermanentWidget(pointLabel_);
  statusBar()->addPermanentWidget(progress_);
  connect(&renderer_, &RenderWorker::Rendered, this, &ViewerWindow::Take);
  connect(&renderer_, &RenderWorker::Progress, this, [this](quint64 serial, int done, int rows) {
    if (serial != renderer_.LastSerial()) return;
    progress_->setRange(0, rows);
    progress_->setValue(done);
  });
  connect(&renderer_, &RenderWorker::Failed, this, [this](quint64 serial) {
    if (serial == coarseSerial_) coarseSerial_ = 0;
    if (serial != renderer_.LastSerial()) return;
    progress_->hide();
    Tell(QStringLiteral("Not enough memory for a view of this size."));
  });
  // The colour panel docks right of the views, so nothing else moves.
  panel_ = new ColourPanel;
  colourDock_ = new QDockWidget(QStringLiteral("Colours"), this);
  colourDock_->setObjectName(QStringLiteral("colours"));
  colourDock_->setWidget(panel_);
  addDockWidget(Qt::RightDockWidgetArea, colourDock_);
  connect(panel_, &ColourPanel::ModeChosen, this, &ViewerWindow::SetColourMode);
  connect(panel_, &ColourPanel::GradientChosen, this, &ViewerWindow::UseGradient);
  connect(panel_, &ColourPanel::ColourFileAsked, this, &ViewerWindow::ChooseColourFile);
  connect(panel_, &ColourPanel::ReverseChosen, this, &ViewerWindow::SetReversed);
  connect(panel_, &ColourPanel::OffsetChosen, this, &ViewerWindow::SetOffset);
  connect(panel_, &ColourPanel::SpeedChosen, this, &ViewerWindow::SetSpeed);
  connect(panel_, &ColourPanel::CyclingChosen, this, &ViewerWindow::SetCycling);
  connect(panel_, &ColourPanel::RateChosen, this, &ViewerWindow::SetCycleRate);
  // Each frame moves the offset by the time since the last one, so the rate
  // holds however long a frame takes to colour.
  cycleTimer_.setInterval(kCycleFrameMs);
  connect(&cycleTimer_, &QTimer::timeout, this, [this] {
    const double seconds = static_cast<double>(cycleClock_.nsecsElapsed()) / 1e9;
    cycleClock_.restart();
    AdvanceCycle(seconds);
  });
  motionTimer_.setInterval(kMotionStepMs);
  connect(&motionTimer_, &QTimer::timeout, this, &ViewerWindow::StepMotion);
  coarseStep_ = kFinerCoarseStep;
  CreateActions();
  ApplyColours();
  canvas_->setFocus();
}

ViewerWindow::ViewerWindow(const QString& path, const PictureWindowParts& parts, UseInForm useInForm,
                           QWidget* parent)
    : ViewerWindow(parts, std::move(useInForm), parent) {
  setWindowTitle(QStringLiteral("%1 - Drovik").arg(QFileInfo(path).fileName()));
  sourcePath_ = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
  files_.Post([this, path] {
    const auto stop = [this] { return files_.Cancelled(); };
    PictureInfo info = ReadPictureInfo(QFile::encodeName(path).toStdString(), parts_.writtenMaps, stop);
    QImage image;
    if (info.kind == PictureInfo::Kind::kImage && !stop()) {
      QString problem;
      image = ReadPictureImage(path, 0, stop, nullptr, &problem);
      if (image.isNull()) {
        info.kind = PictureInfo::Kind::kUnreadable;
        info.problem = problem.toStdString();
      }
    }
    if (stop()) return;  // the window is closing: half read, and not wanted
    QMetaObject::invokeMethod(
        this, [this, info, image] { ShowInfo(info, image); }, Qt::QueuedConnection);
  });
}

ViewerWindow::ViewerWindow(const PictureText& text, const PictureWindowParts& parts, UseInForm useInForm,
                           QWidget* parent)
    : ViewerWindow(parts, std::move(useInForm), parent) {
  PictureInfo info;
  info.kind = PictureInfo::Kind::kMap;
  info.text = text;
  info.code = ExactLetters(text.set).value_or("");
  setWindowTitle(QStringLiteral("%1 - Drovik").arg(QString::fromStdString(info.code)));
  ShowInfo(info, QImage());
}

ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::AddPictureAction(QAction* action) {
  const QList<QAction*> actions = pictureMenu_->actions();
  const auto separator =
      std::find_if(actions.begin(), actions.end(), [](const QAction* item) { return item->isSeparator(); });
  pictureMenu_->insertAction(separator == actions.end() ? nullptr : *separator, action);
}

void ViewerWindow::CreateActions() {
  QMenu* picture = menuBar()->addMenu(QStringLiteral("&Picture"));
  pictureMenu_ = picture;
  saveAction_ = picture->addAction(QStringLiteral("&Save Picture..."), QKeySequence::Save, this,
                                   &ViewerWindow::SavePicture);
  videoAction_ = picture->addAction(QStringLiteral("Make &Video..."), this, &ViewerWindow::MakeVideo);
  formAction_ = picture->addAction(QStringLiteral("&Use in Form"), this, &ViewerWindow::UseViewInForm);
  formAction_->setVisible(static_cast<bool>(useInForm_));
  picture->addSeparator();
  picture->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  backAction_ =
      view->addAction(QStringLiteral("&Back"), QKeySequence(Qt::Key_Backspace), this, &ViewerWindow::Back);
  forwardAction_ = view->addAction(QStringLiteral("For&ward"), this, &ViewerWindow::Forward);
  forwardAction_->setObjectName(QStringLiteral("forward"));
  forwardAction_->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Backspace), QKeySequence::Forward});
  QAction* zoomIn = view->addAction(QStringLiteral("Zoom &In"), this, [this] {
    ZoomAt(QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0), kWheelZoom);
  });
  // "=" is "+" without Shift on many keyboards.
  zoomIn->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
  view->addAction(QStringLiteral("Zoom &Out"), QKeySequence(Qt::Key_Minus), this, [this] {
    ZoomAt(QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0), 1 / kWheelZoom);
  });
  view->addSeparator();
  view->addAction(QStringLiteral("&Frame"), QKeySequence(Qt::Key_F), this, &ViewerWindow::FrameSlowRegion);
  view->addAction(QStringLiteral("&Home"), QKeySequence(Qt::Key_H), this, &ViewerWindow::Home);
  view->addAction(QStringLiteral("&Neighbours"), QKeySequence(Qt::Key_N), this,
                  &ViewerWindow::OpenNeighbours);
  QMenu* colours = menuBar()->addMenu(QStringLiteral("&Colours"));
  colormapAction_ = colours->addAction(QStringLiteral("&Colormap File..."), this, [this] {
    const QString path = parts_.prompts.FilePath(this, kColormapFileDialog);
    if (!path.isEmpty()) UseColormap(path);
  });
  builtinAction_ =
      colours->addAction(QStringLiteral("&Built-in Palette"), this, &ViewerWindow::UseBuiltinPalette);
  colours->addSeparator();
  QAction* panel = colourDock_->toggleViewAction();
  panel->setText(QStringLiteral("Colour &Panel"));
  colours->addAction(panel);
  colourFileAction_ = colours->addAction(QStringLiteral("Colormap or &GIMP Palette..."), this,
                                         &ViewerWindow::ChooseColourFile);
  reverseAction_ = colours->addAction(QStringLiteral("&Reverse Palette"));
  reverseAction_->setCheckable(true);
  connect(reverseAction_, &QAction::toggled, this, &ViewerWindow::SetReversed);
  cyclingAction_ = colours->addAction(QStringLiteral("Colour C&ycling"));
  cyclingAction_->setCheckable(true);
  cyclingAction_->setShortcut(QKeySequence(Qt::Key_Space));
  connect(cyclingAction_, &QAction::toggled, this, &ViewerWindow::SetCycling);
  colours->addSeparator();
  savePaletteAction_ =
      colours->addAction(QStringLiteral("Save Pa&lette..."), this, &ViewerWindow::SavePalette);
  QToolBar* tools = addToolBar(QStringLiteral("Viewer"));
  tools->setMovable(false);
  tools->addAction(backAction_);
  tools->addAction(forwardAction_);
  tools->addAction(saveAction_);
  tools->addAction(formAction_);
  tools->addAction(colormapAction_);
  tools->addAction(builtinAction_);
  view->addSeparator();
  orbitAction_ = view->addAction(QStringLiteral("O&rbit"));
  orbitAction_->setCheckable(true);
  orbitAction_->setToolTip(
      QStringLiteral("Orbit: a click shows the orbit of the point (Ctrl+click always does)"));
  tools->addAction(orbitAction_);
  if (parts_.help != nullptr) AddHelpMenu(this, *parts_.help);
  UpdateActions();
}

void ViewerWindow::UpdateActions() {
  const bool map = info_.kind == PictureInfo::Kind::kMap;
  orbitAction_->setEnabled(map);
  backAction_->setEnabled(map && !history_.Empty());
  forwardAction_->setEnabled(map && !history_.NoneAhead());
  saveAction_->setEnabled(map);
  videoAction_->setEnabled(map);
  formAction_->setEnabled(map && !info_.code.empty());
  colormapAction_->setEnabled(map);
  builtinAction_->setEnabled(map);
  colourFileAction_->setEnabled(map);
  reverseAction_->setEnabled(map);
  cyclingAction_->setEnabled(map);
  savePaletteAction_->setEnabled(map);
  panel_->setEnabled(map);
}

QSize ViewerWindow::CanvasSize() const { return canvas_->size(); }

QWidget* ViewerWindow::Canvas() const { return canvas_; }

void ViewerWindow::Tell(const QString& message) { statusBar()->showMessage(message, kMessageMs); }

void ViewerWindow::ResizeCanvas(const QSize& size) {
  // The window's frame around the canvas is known only once laid out, so
  // the window is resized until the canvas has the size.
  for (int attempt = 0; attempt < 10 && canvas_->size() != size; ++attempt) {
    resize(this->size() + size - canvas_->size());
    QApplication::processEvents();
  }
}

void ViewerWindow::ShowInfo(const PictureInfo& info, const QImage& image) {
  info_ = info;
  UpdateActions();
  if (info.kind == PictureInfo::Kind::kUnreadable) {
    canvas_->message_ =
        QStringLiteral("This file cannot be read: %1").arg(QString::fromStdString(info.problem));
  } else if (info.kind == PictureInfo::Kind::kImage) {
    image_ = image;
    // Not a passing message: it holds as long as the image is shown.
    boundsLabel_->setText(QStringLiteral("This image names no map: it is shown as it is, without zoom."));
  } else {
    // A picture opens at its own view, shown whole, and in its own
    // colouring and colours.
    colouring_ = info.text.colouring;
    const std::optional<CycleColours> named = GradientOfName(info.text.paletteName);
    if (named) paletteName_ = info.text.paletteName;
    if (info.text.palette) {
      // The picture carries its colours: its colormap file, wherever it is
      // or is not, is only their name.
      chosenPalette_ = PaletteOf(*info.text.palette);
      colormapPath_ = info.text.colormapPath;
    } else if (named) {
      chosenPalette_ = PaletteOf(*named);
    } else if (!info.text.colormapPath.empty()) {
      UseColormap(QFile::decodeName(info.text.colormapPath.c_str()));
    }
    ApplyColours();
    Choose(info.text.frame);
    if (info.viewAssumed) {
      Tell(QStringLiteral("No info file for this bitmap: the default view is assumed."));
    }
  }
  canvas_->update();
  emit Opened();
}

void ViewerWindow::CanvasResized(const QSize& size) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  if (size.width() == frame_.width && size.height() == frame_.height) return;
  // Fitted from the view chosen, never from the frame of the size before:
  // fits of fits would drift, each resize widening the view a little more.
  Request(Resized(chosen_, size.width(), size.height()));
}

void ViewerWindow::Go(const PictureFrame& frame, ViewHistory::Change change) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  if (!UsableFrame(frame)) {
    Tell(QStringLiteral("No deeper: the view is at the limit of the numbers' precision."));
    return;
  }
  history_.Leave(chosen_, change, clock_());
  statusBar()->clearMessage();  // what it said was about the view left
  Choose(frame);
}

void ViewerWindow::Choose(const PictureFrame& frame) {
  chosen_ = frame;
  boundsHeight_ = 0;  // the new view's bounds may take fewer lines
  Request(Resized(frame, canvas_->width(), canvas_->height()));
}

void ViewerWindow::Request(const PictureFrame& frame) {
  frame_ = frame;
  coarseSerial_ = 0;  // superseded
  renderer_.Request(info_.text.set, frame);
  progress_->setRange(0, frame.height);
  progress_->setValue(0);
  progress_->show();
  ShowBounds();
  UpdateActions();
  canvas_->update();
}

void ViewerWindow::ShowBounds() {
  boundsLabel_->setText(BoundsText());
  // The line's height may grow with its text but does not shrink again at
  // the same width until another view is chosen: a height that followed the
  // text would change the canvas, so the view fitted to it, so the text, and
  // could go back and forth for ever. The canvas's width is the line's.
  const int width = canvas_->width();
  if (width != boundsWidth_) {
    boundsWidth_ = width;
    boundsHeight_ = 0;
  }
  boundsHeight_ = std::max(boundsHeight_, boundsLabel_->heightForWidth(width));
  boundsLabel_->setMinimumHeight(boundsHeight_);
}

void ViewerWindow::Take(const std::shared_ptr<const RenderedView>& view) {
  if (view->serial != renderer_.LastSerial()) return;
  const bool coarse = view->serial == coarseSerial_;
  if (coarse) {
    coarseSerial_ = 0;
    ChooseCoarseStep(coarseClock_.elapsed(), view->step);
  }
  shown_ = view;
  recolouring_ = std::make_unique<Recolouring>(
      KeptView{view->frame.width, view->frame.height, view->counts.data(), view->distances.data()});
  MakeImage();
  progress_->hide();
  canvas_->update();
  emit ViewShown();
  // The next coarse frame at once, while the zoom goes on: the worker is
  // never idle and the frames come as fast as they render.
  if (held_.Zooming() && !(coarse && SameBounds(coarseFrame_, frame_))) RequestCoarse();
}

void ViewerWindow::MakeImage() {
  // The kept counts coloured straight into the image's own pixels; an image
  // of the same size is coloured over, so cycling allocates nothing.
  if (shown_ == nullptr || recolouring_ == nullptr) return;
  const QSize size(shown_->frame.width, shown_->frame.height);
  if (image_.size() != size || image_.format() != QImage::Format_RGB32) {
    image_ = QImage(size, QImage::Format_RGB32);
  }
  static_assert(sizeof(QRgb) == sizeof(Rgb32));
  recolouring_->Colour(palette_, colouring_, reinterpret_cast<Rgb32*>(image_.bits()),
                       image_.bytesPerLine() / static_cast<ptrdiff_t>(sizeof(Rgb32)));
}

void ViewerWindow::ApplyColours() {
  palette_ = chosenPalette_;
  if (reversed_) {
    CycleColours colours = ColoursOf(chosenPalette_);
    std::reverse(colours.begin(), colours.end());
    palette_ = PaletteOf(colours);
  }
  MakeImage();
  canvas_->update();
  panel_->ShowColouring(colouring_);
  panel_->ShowPalette(ColoursOf(palette_), PaletteLabel(), reversed_);
  panel_->ShowCycling(Cycling());
  reverseAction_->setChecked(reversed_);
  cyclingAction_->setChecked(Cycling());
}

void ViewerWindow::ChoosePalette(const Palette& palette, std::string colormapPath, std::string paletteName) {
  chosenPalette_ = palette;
  colormapPath_ = std::move(colormapPath);
  paletteName_ = std::move(paletteName);
  ApplyColours();
  emit Recoloured();
}

QString ViewerWindow::PaletteLabel() const {
  if (!colormapPath_.empty()) return QFileInfo(QFile::decodeName(colormapPath_.c_str())).fileName();
  if (!paletteName_.empty()) return QString::fromStdString(paletteName_);
  // A picture records its colours, not their name: colours that are a
  // gradient's are shown by its name.
  const CycleColours colours = ColoursOf(chosenPalette_);
  for (std::string_view name : GradientNames()) {
    if (GradientOfName(name) == colours) return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
  }
  return QStringLiteral("the picture's own");
}

void ViewerWindow::ZoomToRectangle(const QRectF& rect) {
  if (std::fabs(rect.width()) < kSmallestZoomDrag && std::fabs(rect.height()) < kSmallestZoomDrag) return;
  Go(ZoomedToRectangle(frame_, PixelRect{rect.left(), rect.top(), rect.right(), rect.bottom()}),
     ViewHistory::Change::kRectangle);
}

void ViewerWindow::ZoomAt(const QPointF& point, double factor) {
  Go(ZoomedAbout(frame_, point.x(), point.y(), factor), ViewHistory::Change::kWheel);
}

void ViewerWindow::Pan(double dx, double dy) { Go(Panned(frame_, -dx, -dy), ViewHistory::Change::kPan); }

PictureFrame ViewerWindow::HomeFrame() const {
  return Resized(info_.text.frame, canvas_->width(), canvas_->height());
}

void ViewerWindow::Home() { Go(info_.text.frame, ViewHistory::Change::kOther); }

void ViewerWindow::FrameSlowRegion() {
  // The view ombrith's --frame auto picks, found in the picture's own view
  // at the window's aspect; its bounds are rounded to short decimals, so
  // fitted to the window's pixels again.
  const PictureFrame framed = FramedView(info_.text.set, HomeFrame(), RenderMachine{});
  Go(Resized(framed, canvas_->width(), canvas_->height()), ViewHistory::Change::kOther);
}

OpenMap ViewerWindow::MapOpener(const PictureWindowParts& parts) {
  return [parts](const PictureText& text, QWidget* owner) -> QWidget* {
    auto* viewer = new ViewerWindow(text, parts, {}, owner);
    viewer->setWindowFlag(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    return viewer;
  };
}

NeighboursWindow* ViewerWindow::OpenNeighbours() {
  if (info_.kind != PictureInfo::Kind::kMap) return nullptr;
  // The view and colours shown, which the window's pictures are in.
  PictureText view = info_.text;
  view.frame = frame_;
  view.colouring = colouring_;
  view.palette = ColoursOf(palette_);
  auto* window = new NeighboursWindow(view, MapOpener(parts_), this);
  window->setWindowFlag(Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

void ViewerWindow::Back() { Revisit(history_.Back(chosen_)); }

void ViewerWindow::Forward() { Revisit(history_.Forward(chosen_)); }

void ViewerWindow::Revisit(const std::optional<PictureFrame>& view) {
  if (!view) return;
  statusBar()->clearMessage();
  Choose(*view);
}

void ViewerWindow::UseColormap(const QString& path) {
  files_.Post([this, path] {
    const std::string name = QFile::encodeName(path).toStdString();
    std::string messages;
    std::optional<Palette> palette;
    File file = OpenColormap(name, &messages);
    if (file != nullptr) {
      std::string problem;
      palette = ColoursOfColourFile(file.get(), problem);
      if (!palette) messages = "The colour file " + name + " " + problem + ": the colours stay as they were.";
    }
    file.reset();
    QMetaObject::invokeMethod(
        this,
        [this, palette, name, messages] {
          if (!messages.empty()) Tell(QString::fromStdString(messages).trimmed());
          if (palette) {
            ChoosePalette(*palette, name, {});
          } else {
            emit Recoloured();
          }
        },
        Qt::QueuedConnection);
  });
}

void ViewerWindow::UseBuiltinPalette() { ChoosePalette(BuiltinPalette(), {}, {}); }

void ViewerWindow::UseGradient(const QString& name) {
  const std::string gradient = name.toStdString();
  const std::optional<CycleColours> colours = GradientOfName(gradient);
  if (!colours) return;
  // The rainbow is the built-in palette, which needs no name.
  ChoosePalette(PaletteOf(*colours), {}, gradient == kRainbowName ? std::string() : gradient);
}

void ViewerWindow::ChooseColourFile() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  const QString path = parts_.prompts.FilePath(this, kColourFileDialog);
  if (!path.isEmpty()) UseColormap(path);
}

void ViewerWindow::SetReversed(bool reversed) {
  if (reversed == reversed_) return;
  reversed_ = reversed;
  ApplyColours();
  emit Recoloured();
}

void ViewerWindow::SetColourMode(ColourMode mode) {
  colouring_.mode = mode;
  ApplyColours();
  emit Recoloured();
}

void ViewerWindow::SetOffset(double offset) {
  if (!std::isfinite(offset)) return;
  colouring_.offset = offset;
  ApplyColours();
  emit Recoloured();
}

void ViewerWindow::SetSpeed(double speed) {
  if (!(speed > 0) || !std::isfinite(speed)) return;
  colouring_.speed = speed;
  ApplyColours();
  emit Recoloured();
}

void ViewerWindow::SetCycling(bool cycling) {
  if (cycling == Cycling()) return;
  if (cycling && info_.kind == PictureInfo::Kind::kMap) {
    cycleClock_.start();
    cycleTimer_.start();
  } else {
    cycleTimer_.stop();
  }
  panel_->ShowCycling(Cycling());
  cyclingAction_->setChecked(Cycling());
}

void ViewerWindow::hideEvent(QHideEvent* event) {
  SetCycling(false);
  EndHold();  // its button's release may never come
  QMainWindow::hideEvent(event);
}

void ViewerWindow::SetCycleRate(double coloursPerSecond) {
  if (coloursPerSecond > 0 && std::isfinite(coloursPerSecond)) cycleRate_ = coloursPerSecond;
}

void ViewerWindow::AdvanceCycle(double seconds) {
  // Kept on the cycle, so that however long it runs the offset keeps its
  // precision and the slider can show it.
  double offset = std::fmod(colouring_.offset + cycleRate_ * seconds, static_cast<double>(kColourCycle));
  if (offset < 0) offset += kColourCycle;
  SetOffset(offset);
}

void ViewerWindow::SavePalette() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  const QString path = parts_.prompts.FilePath(this, kSavePaletteDialog);
  if (path.isEmpty()) return;
  if (SavePaletteTo(path)) {
    Tell(QStringLiteral("Saved the palette to %1.").arg(path));
  } else {
    Tell(QStringLiteral("Could not write %1: nothing was written.").arg(path));
  }
}

bool ViewerWindow::SavePaletteTo(const QString& path) {
  return SaveColormap(QFile::encodeName(path).toStdString(), ColoursOf(palette_));
}

void ViewerWindow::SavePicture() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  PictureText view = info_.text;
  view.frame = frame_;
  // The colours and colouring shown. Reversed colours have no file or name
  // that gives them: the Palette text alone holds them.
  view.colouring = colouring_;
  view.colormapPath = reversed_ ? std::string() : colormapPath_;
  view.paletteName = reversed_ ? std::string() : paletteName_;
  SavePictureDialog dialog(view, palette_, parts_.prompts, this);
  dialog.UseChoices(parts_.saveChoices);
  dialog.exec();
  if (!dialog.Outcome().isEmpty()) Tell(dialog.Outcome());
}

void ViewerWindow::MakeVideo() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  // From the picture's own view (as Home shows it) to the view shown, in
  // the colouring and colours shown.
  PictureText look = info_.text;
  look.colouring = colouring_;
  VideoDialog dialog(look, info_.text.frame, frame_, palette_, parts_.prompts, this);
  dialog.UseChoices(parts_.videoChoices);
  dialog.exec();
  if (!dialog.Outcome().isEmpty()) Tell(dialog.Outcome());
}

void ViewerWindow::UseViewInForm() {
  if (!useInForm_ || info_.kind != PictureInfo::Kind::kMap || info_.code.empty()) return;
  if (useInForm_(FormPicture{info_.code, frame_, colormapPath_, sourcePath_})) {
    Tell(QStringLiteral("The form now holds this view: \"Generate!\" makes this picture."));
  } else {
    Tell(QStringLiteral("A field of the form does not read: correct it, then Use in Form again."));
  }
}

void ViewerWindow::ShowPointAt(const QPointF& position) {
  lastPoint_ = position;
  pointLabel_->setText(PointText());
}

QString ViewerWindow::PointText() const {
  if (info_.kind != PictureInfo::Kind::kMap) return {};
  const std::optional<QPoint> pixel = PixelUnder(lastPoint_);
  if (!pixel) return {};
  const int column = pixel->x(), row = pixel->y();
  const View view = View::Of(frame_);
  QString text =
      QStringLiteral("x %1  y %2").arg(Number(view.X(column), frame_), Number(view.Y(row), frame_));
  if (shown_ != nullptr && SameBounds(shown_->frame, frame_)) {
    text +=
        QStringLiteral("  steps %1").arg(shown_->counts[static_cast<size_t>(row) * frame_.width + column]);
  }
  return text;
}

QString ViewerWindow::BoundsText() const {
  return QStringLiteral("%1  %2  %3  %4  (%5\u00a0x\u00a0%6)")
      .arg(Named("left", frame_.left, frame_), Named("right", frame_.right, frame_),
           Named("top", frame_.top, frame_), Named("bottom", frame_.bottom, frame_))
      .arg(frame_.width)
      .arg(frame_.height);
}

std::optional<QPoint> ViewerWindow::PixelUnder(const QPointF& position) const {
  // The point a pixel's count is computed at: its top-left corner.
  const double column = std::floor(position.x()), row = std::floor(position.y());
  if (!(column >= 0 && row >= 0 && column < frame_.width && row < frame_.height)) return std::nullopt;
  return QPoint(static_cast<int>(column), static_cast<int>(row));
}

void ViewerWindow::StepMotion() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  const ViewHistory::Moment now = clock_();
  const bool starting = !held_.Zooming();
  const double factor = held_.Step(now, fastMotion_);
  if (!held_.Zooming()) return;
  if (starting) {
    // The whole held zoom is one step back, to the view it began in.
    history_.Leave(chosen_, ViewHistory::Change::kOther, now);
    statusBar()->clearMessage();
    canvas_->HoldStarted();
    UpdateActions();
  }
  if (factor == 1) return;
  const PictureFrame next = ZoomedAbout(frame_, motionPointer_.x(), motionPointer_.y(), factor);
  if (!UsableFrame(next)) {
    Tell(QStringLiteral("No deeper: the view is at the limit of the numbers' precision."));
    return;
  }
  chosen_ = frame_ = next;
  ShowBounds();
  pointLabel_->setText(PointText());
  RequestCoarse();
  canvas_->update();
}

void ViewerWindow::RequestCoarse() {
  if (coarseSerial_ != 0) return;
  coarseFrame_ = frame_;
  coarseSerial_ = renderer_.Request(info_.text.set, frame_, coarseStep_);
  coarseClock_.start();
  progress_->hide();  // a coarse frame comes too soon to wait for
}

void ViewerWindow::ChooseCoarseStep(qint64 tookMs, int step) {
  // A frame over the budget makes the next coarser; at the coarser step, a
  // frame that had time for four times its pixels makes it finer again.
  if (step == kFinerCoarseStep && tookMs > kCoarseFrameMs) {
    coarseStep_ = kCoarserCoarseStep;
  } else if (step == kCoarserCoarseStep && tookMs * 4 * 4 < kCoarseFrameMs * 3) {
    coarseStep_ = kFinerCoarseStep;
  }
}

bool ViewerWindow::EndHold() {
  const bool zoomed = held_.Zooming();
  held_.Release();
  motionTimer_.stop();
  if (zoomed) Request(frame_);  // the exact picture, in place of the coarse
  return zoomed;
}

void ViewerWindow::ShowOrbitAt(const QPointF& position) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  const std::optional<QPoint> pixel = PixelUnder(position);
  if (!pixel) return;
  const View view = View::Of(frame_);
  orbitStart_ = PlanePoint{view.X(pixel->x()), view.Y(pixel->y())};
  orbit_ = OrbitOf(info_.text.set, orbitStart_.x, orbitStart_.y);
  orbitLabel_->setText(OrbitSummary(orbitStart_, *orbit_));
  orbitLabel_->show();
  canvas_->update();
}

void ViewerWindow::ClearOrbit() {
  if (!orbit_) return;
  orbit_.reset();
  orbitLabel_->clear();
  orbitLabel_->hide();
  canvas_->update();
}

QPolygonF ViewerWindow::OrbitPathShown() const {
  if (!orbit_) return {};
  return OrbitPath(frame_, orbitStart_, *orbit_);
}
