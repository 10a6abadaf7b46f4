/*
 * Shows a picture in a window and lets the user move through its map. Mouse, wheel, keys and menu
 * actions become a new frame_, the render worker answers with step counts, and MakeImage colours
 * these into image_, which the canvas paints. frame_ is the view asked for and shown_ the last one
 * taken, so the two differ while a render runs. Pictures and colormaps are read in jobs posted to
 * files_, which hand their results back to the window by queued calls. ShowInfo settles what was
 * opened, and zooming, saving and the form need it to be a map.
 */
#include "windowed/pictures/viewer_window.h"

#include <QAction>
#include <QApplication>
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

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/regular_file.h"
#include "engine/run_log.h"
#include "windowed/parameters/field_text.h"
#include "windowed/pictures/picture_image.h"
#include "windowed/pictures/save_picture_dialog.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/prompts.h"

namespace {

/// The views' area when the window opens.
constexpr QSize kFirstCanvasSize(800, 600);
/// Pixels around the line of bounds.
constexpr int kBoundsMargin = 3;
QString Number(double value) { return QString::fromStdString(ShowDoubleField(value)); }

/// The steady clock in milliseconds: bursts of steps are told apart by it.
ViewHistory::Moment SteadyNow() {
  // The steady clock does not jump when the system time is set, so the gap between two steps is
  // not falsified.
  return std::chrono::duration_cast<ViewHistory::Moment>(std::chrono::steady_clock::now().time_since_epoch());
}

/// A name and its value, kept together on one line when the bounds wrap.
QString Named(const char* name, double value) {
  return QStringLiteral("%1\u00a0%2").arg(QString::fromLatin1(name), Number(value));
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

/// Opens the colormap at name for reading when it is a regular file; else
/// none, with the reason in messages. A PNG's text may name any path: a pipe
/// or a terminal would hold the worker (and the window's closing) forever,
/// and a device can act when read, so only a regular file is read.
File OpenColormap(const std::string& name, std::string* messages) {
  // The stream is taken out of the RegularFile before the checks, and messages is left as it was
  // when the opening succeeds.
  RegularFile file(name);
  FILE* stream = file.ReleaseToStream();
  if (file.notRegular()) {
    *messages = "The colormap " + name + " is not a regular file: the colours stay as they were.";
  } else if (stream == nullptr) {
    *messages = "Cannot open the colormap " + name + " - " + file.error();
  }
  // A null stream may go in as well: unique_ptr does not call its deleter on null.
  return File(stream, fclose);
}

}  // namespace

/// The area the views are drawn in, and the mouse and keys that move them.
class ViewCanvas : public QWidget {
 public:
  explicit ViewCanvas(ViewerWindow* viewer)
      : QWidget(viewer), viewer_(viewer), band_(QRubberBand::Rectangle, this) {
    // Without tracking, moves arrive only while a button is held, and the point under the cursor
    // would not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then leaves the background unpainted, so paintEvent has to cover the whole area itself,
    // which its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The canvas's size becomes the width and height of the frame rendered, so the layout must not
    // squeeze it to nothing.
    setMinimumSize(16, 16);
  }

  QSize sizeHint() const override { return kFirstCanvasSize; }

 protected:
  // Paints one of three things: the message while there is no image, a plain image centred, or the
  // last render placed within the view asked for.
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
      // A 1000 x 500 image on an 800 x 600 canvas becomes 800 x 400, drawn from (0, 100).
      QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
      // An image that fits already keeps its own pixels and is not enlarged: 100 x 100 on 800 x
      // 600 is drawn from (350, 250).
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
    // Differences of bounds times pixels per unit give canvas pixels: at an xscale of 100, a shown
    // left of 1.0 in a wanted view from 0.5 starts at pixel 50. The y differences are taken from
    // the top, as rows count downwards while y grows upwards.
    QRectF target(QPointF((shown.left - view.left) * view.xscale, (view.top - shown.top) * view.yscale),
                  QPointF((shown.right - view.left) * view.xscale, (view.top - shown.bottom) * view.yscale));
    target.translate(panOffset_);
    // When the render is of the view asked for, it is drawn pixel for pixel, without scaling.
    if (target == QRectF(rect())) {
      painter.drawImage(QPoint(0, 0), image);
    } else {
      painter.drawImage(target, image);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    // Both kinds of drag measure from here. Neither starts before a view has been rendered, so an
    // image without a map cannot be dragged.
    pressed_ = event->position();
    if (event->button() == Qt::LeftButton && viewer_->shown_ != nullptr) {
      dragging_ = Drag::kRectangle;
      band_.setGeometry(QRect(pressed_.toPoint(), QSize()));
      band_.show();
    } else if (event->button() == Qt::MiddleButton && viewer_->shown_ != nullptr) {
      dragging_ = Drag::kPan;
      setCursor(Qt::ClosedHandCursor);
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    viewer_->ShowPointAt(event->position());
    if (dragging_ == Drag::kRectangle) {
      // Normalized, so that a drag up or to the left still gives the band a positive size.
      band_.setGeometry(QRectF(pressed_, event->position()).normalized().toRect());
    } else if (dragging_ == Drag::kPan) {
      // During the drag only the painting is shifted. frame_ stays, and no render is asked for
      // until the button is released.
      panOffset_ = event->position() - pressed_;
      update();
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    const Drag drag = dragging_;
    // The kind of drag is copied and then cleared, so later moves update the point label and no
    // longer the band or the offset.
    dragging_ = Drag::kNone;
    band_.hide();
    if (drag == Drag::kRectangle && event->button() == Qt::LeftButton) {
      viewer_->ZoomToRectangle(QRectF(pressed_, event->position()));
    } else if (drag == Drag::kPan && event->button() == Qt::MiddleButton) {
      unsetCursor();
      // From here Pan moves frame_ itself. An offset left standing would shift the picture a
      // second time.
      panOffset_ = QPointF();
      const QPointF moved = event->position() - pressed_;
      // A middle click without movement asks for no render and leaves no step for Back.
      if (moved != QPointF()) viewer_->Pan(moved.x(), moved.y());
    }
  }

  void wheelEvent(QWheelEvent* event) override {
    // Qt counts 120 for one notch of a common wheel. Finer wheels send parts of it: 60 gives half
    // a step, and the power below then zooms by the square root of kWheelZoom. Turning back gives
    // negative steps and so zooms out.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0 || viewer_->shown_ == nullptr) return;
    viewer_->ZoomAt(event->position(), std::pow(kWheelZoom, steps));
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Pan takes the way the picture moves, not the view: the Left key pushes the picture right,
    // which brings in what lies to the left.
    const double across = width() * kArrowPan, down = height() * kArrowPan;
    switch (event->key()) {
      case Qt::Key_Left: viewer_->Pan(across, 0); break;
      case Qt::Key_Right: viewer_->Pan(-across, 0); break;
      case Qt::Key_Up: viewer_->Pan(0, down); break;
      case Qt::Key_Down: viewer_->Pan(0, -down); break;
      default: QWidget::keyPressEvent(event); return;
    }
  }

  void resizeEvent(QResizeEvent*) override { viewer_->CanvasResized(size()); }
  void leaveEvent(QEvent*) override { viewer_->pointLabel_->clear(); }

 public:
  // Painted as long as image_ is null; ShowInfo puts the reason here when the file cannot be read.
  QString message_ = QStringLiteral("Reading...");

 private:
  enum class Drag { kNone, kRectangle, kPan };
  ViewerWindow* viewer_;
  QRubberBand band_;
  Drag dragging_ = Drag::kNone;
  QPointF pressed_;
  // How far, in pixels, a middle drag has moved the picture so far; zero outside such a drag.
  QPointF panOffset_;
};

// Builds the empty window; the two other constructors delegate to it and then supply the picture.
ViewerWindow::ViewerWindow(const PictureWindowParts& parts, UseInForm useInForm, QWidget* parent)
    : QMainWindow(parent), parts_(parts), useInForm_(std::move(useInForm)), palette_(BuiltinPalette()),
      clock_(SteadyNow) {
  // Closing hides the window without deleting it, so its end is up to whoever holds it.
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
  // The stretch of 1 gives the canvas the spare height, while the bounds line takes just what its
  // text needs.
  layout->addWidget(canvas_, 1);
  layout->addWidget(boundsLabel_);
  setCentralWidget(central);
  // Both permanent: a message takes the room left of them and never hides
  // or covers them.
  pointLabel_ = new QLabel(this);
  progress_ = new QProgressBar(this);
  progress_->setMaximumWidth(160);
  progress_->hide();
  statusBar()->addPermanentWidget(pointLabel_);
  statusBar()->addPermanentWidget(progress_);
  connect(&renderer_, &RenderWorker::Rendered, this, &ViewerWindow::Take);
  connect(&renderer_, &RenderWorker::Progress, this, [this](quint64 serial, int done, int rows) {
    // Progress of a request that a newer one has replaced would make the bar jump back.
    if (serial != renderer_.LastSerial()) return;
    progress_->setRange(0, rows);
    progress_->setValue(done);
  });
  connect(&renderer_, &RenderWorker::Failed, this, [this](quint64 serial) {
    if (serial != renderer_.LastSerial()) return;
    progress_->hide();
    Tell(QStringLiteral("Not enough memory for a view of this size."));
  });
  CreateActions();
  canvas_->setFocus();
}

ViewerWindow::ViewerWindow(const QString& path, const PictureWindowParts& parts, UseInForm useInForm,
                           QWidget* parent)
    : ViewerWindow(parts, std::move(useInForm), parent) {
  setWindowTitle(QStringLiteral("%1 - Drovik").arg(QFileInfo(path).fileName()));
  // Made absolute, so that it still names the same file if the working directory changes before
  // UseViewInForm passes it on.
  sourcePath_ = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
  // The reading is posted as a job so that the window can open at once. The stop function is
  // handed to both readers, so that closing the window can cut a long read short.
  files_.Post([this, path] {
    const auto stop = [this] { return files_.Cancelled(); };
    PictureInfo info = ReadPictureInfo(QFile::encodeName(path).toStdString(), parts_.writtenMaps, stop);
    QImage image;
    // Pixels are read only for an image without a map: a map is rendered anew from its text.
    if (info.kind == PictureInfo::Kind::kImage && !stop()) {
      QString problem;
      image = ReadPictureImage(path, 0, stop, nullptr, &problem);
      if (image.isNull()) {
        info.kind = PictureInfo::Kind::kUnreadable;
        info.problem = problem.toStdString();
      }
    }
    if (stop()) return;  // the window is closing: half read, and not wanted
    // Widgets may be touched only in the window's thread, so copies of the results travel there in
    // a queued call. Qt drops that call if the window is destroyed first.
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
  // A set that no letters give exactly leaves the code empty, and "Use in Form" then stays
  // disabled.
  info.code = ExactLetters(text.set).value_or("");
  setWindowTitle(QStringLiteral("%1 - Drovik").arg(QString::fromStdString(info.code)));
  ShowInfo(info, QImage());
}

ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::CreateActions() {
  QMenu* picture = menuBar()->addMenu(QStringLiteral("&Picture"));
  // Menu and tool bar share each QAction, so enabling one in UpdateActions serves both places.
  saveAction_ = picture->addAction(QStringLiteral("&Save Picture..."), QKeySequence::Save, this,
                                   &ViewerWindow::SavePicture);
  formAction_ = picture->addAction(QStringLiteral("&Use in Form"), this, &ViewerWindow::UseViewInForm);
  formAction_->setVisible(static_cast<bool>(useInForm_));
  picture->addSeparator();
  picture->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  backAction_ =
      view->addAction(QStringLiteral("&Back"), QKeySequence(Qt::Key_Backspace), this, &ViewerWindow::Back);
  QAction* zoomIn = view->addAction(QStringLiteral("Zoom &In"), this, [this] {
    ZoomAt(QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0), kWheelZoom);
  });
  // "=" is "+" without Shift on many keyboards.
  zoomIn->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
  view->addAction(QStringLiteral("Zoom &Out"), QKeySequence(Qt::Key_Minus), this, [this] {
    // The inverse factor, so one step out undoes one step in about the same point.
    ZoomAt(QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0), 1 / kWheelZoom);
  });
  QMenu* colours = menuBar()->addMenu(QStringLiteral("&Colours"));
  colormapAction_ = colours->addAction(QStringLiteral("&Colormap File..."), this, [this] {
    const QString path = parts_.prompts.FilePath(this, kColormapFileDialog);
    if (!path.isEmpty()) UseColormap(path);
  });
  builtinAction_ =
      colours->addAction(QStringLiteral("&Built-in Palette"), this, &ViewerWindow::UseBuiltinPalette);
  QToolBar* tools = addToolBar(QStringLiteral("Viewer"));
  tools->setMovable(false);
  tools->addAction(backAction_);
  tools->addAction(saveAction_);
  tools->addAction(formAction_);
  tools->addAction(colormapAction_);
  tools->addAction(builtinAction_);
  UpdateActions();
}

// Has to run after info_ or history_ changes: ShowInfo calls it for the first, and Request for the
// second.
void ViewerWindow::UpdateActions() {
  const bool map = info_.kind == PictureInfo::Kind::kMap;
  backAction_->setEnabled(map && !history_.Empty());
  saveAction_->setEnabled(map);
  formAction_->setEnabled(map && !info_.code.empty());
  colormapAction_->setEnabled(map);
  builtinAction_->setEnabled(map);
}

QSize ViewerWindow::CanvasSize() const { return canvas_->size(); }

QWidget* ViewerWindow::Canvas() const { return canvas_; }

void ViewerWindow::Tell(const QString& message) { statusBar()->showMessage(message, kMessageMs); }

void ViewerWindow::ResizeCanvas(const QSize& size) {
  // The window's frame around the canvas is known only once laid out, so
  // the window is resized until the canvas has the size.
  for (int attempt = 0; attempt < 10 && canvas_->size() != size; ++attempt) {
    // Adds what the canvas lacks to the window: a window of 810 x 680 around a canvas of 800 x
    // 600, asked for 320 x 240, becomes 330 x 320. Processing events lets the layout follow before
    // the sizes are compared again.
    resize(this->size() + size - canvas_->size());
    QApplication::processEvents();
  }
}

void ViewerWindow::ShowInfo(const PictureInfo& info, const QImage& image) {
  // Set first, since UpdateActions and Request read it.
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
    // The bounds come from the file, but the pixel size has to be the canvas's.
    frame_ = Resized(info.text.frame, canvas_->width(), canvas_->height());
    if (info.text.palette) {
      // The picture carries its colours: its colormap file, wherever it is
      // or is not, is only their name.
      palette_ = PaletteOf(*info.text.palette);
      colormapPath_ = info.text.colormapPath;
    } else if (!info.text.colormapPath.empty()) {
      // This only posts a job: the first render may be shown in the current palette and is
      // recoloured when the file has been read.
      UseColormap(QFile::decodeName(info.text.colormapPath.c_str()));
    }
    Request(frame_);
    if (info.viewAssumed) {
      Tell(QStringLiteral("No info file for this bitmap: the default view is assumed."));
    }
  }
  canvas_->update();
  emit Opened();
}

void ViewerWindow::CanvasResized(const QSize& size) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  // The frame has this size already, and another render would give the same view.
  if (size.width() == frame_.width && size.height() == frame_.height) return;
  Request(Resized(frame_, size.width(), size.height()));
}

// The way for zooms and pans, which Back can undo. Resizing and Back itself call Request directly
// and so add no step.
void ViewerWindow::Go(const PictureFrame& frame, ViewHistory::Change change) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  // Tested before the history is touched, so a refused zoom leaves no step behind.
  if (!UsableFrame(frame)) {
    Tell(QStringLiteral("No deeper: the view is at the limit of the numbers' precision."));
    return;
  }
  // Must come before Request, which overwrites frame_ with the new view.
  history_.Leave(frame_, change, clock_());
  statusBar()->clearMessage();  // what it said was about the view left
  Request(frame);
}

// Makes frame the view asked for. The old image stays and is painted stretched or shifted until
// Take receives the new one.
void ViewerWindow::Request(const PictureFrame& frame) {
  frame_ = frame;
  renderer_.Request(info_.text.set, frame);
  progress_->setRange(0, frame.height);
  progress_->setValue(0);
  progress_->show();
  boundsLabel_->setText(BoundsText());
  UpdateActions();
  canvas_->update();
}

void ViewerWindow::Take(const std::shared_ptr<const RenderedView>& view) {
  // A late render of a replaced request is dropped: if 5 was asked for after 4, the result of 4
  // must not be shown.
  if (view->serial != renderer_.LastSerial()) return;
  shown_ = view;
  MakeImage();
  progress_->hide();
  canvas_->update();
  emit ViewShown();
}

void ViewerWindow::MakeImage() {
  // Palette indices as a bitmap stores them, coloured by a colour table:
  // a new palette only needs the table.
  if (shown_ == nullptr) return;
  const int32_t width = shown_->frame.width, height = shown_->frame.height;
  QImage indexed(width, height, QImage::Format_Indexed8);
  for (int32_t row = 0; row < height; ++row) {
    // The row offset is widened to size_t before multiplying, so large views do not overflow 32
    // bits. Each row goes through scanLine because QImage pads rows to four bytes: 318 pixels take
    // 320.
    PaletteIndices(shown_->counts.data() + static_cast<size_t>(row) * width, width, indexed.scanLine(row));
  }
  QList<QRgb> table(kPaletteEntries);
  for (int i = 0; i < kPaletteEntries; ++i) {
    // Palette entries are four bytes with blue first: entry 1 takes red from byte 6, green from 5
    // and blue from 4.
    table[i] = qRgb(palette_[4 * i + 2], palette_[4 * i + 1], palette_[4 * i]);
  }
  indexed.setColorTable(table);
  image_ = indexed.convertToFormat(QImage::Format_RGB32);
}

void ViewerWindow::ZoomToRectangle(const QRectF& rect) {
  // Small in both directions counts as a click. A drag that is long in one direction still zooms.
  if (std::fabs(rect.width()) < kSmallestZoomDrag && std::fabs(rect.height()) < kSmallestZoomDrag) return;
  Go(ZoomedToRectangle(frame_, PixelRect{rect.left(), rect.top(), rect.right(), rect.bottom()}),
     ViewHistory::Change::kRectangle);
}

void ViewerWindow::ZoomAt(const QPointF& point, double factor) {
  Go(ZoomedAbout(frame_, point.x(), point.y(), factor), ViewHistory::Change::kWheel);
}

// Turns the picture's movement into the view's: a picture pulled 10 pixels right means a view 10
// pixels further left.
void ViewerWindow::Pan(double dx, double dy) { Go(Panned(frame_, -dx, -dy), ViewHistory::Change::kPan); }

void ViewerWindow::Back() {
  const std::optional<PictureFrame> before = history_.Back();
  if (!before) return;
  statusBar()->clearMessage();
  // The canvas may have changed size since that view was left, so it is fitted to the size of now.
  Request(Resized(*before, canvas_->width(), canvas_->height()));
}

// Reads the colormap in a job and applies it in the window's thread. Recoloured is emitted on
// failure too, so a listener can wait for the end in either case.
void ViewerWindow::UseColormap(const QString& path) {
  files_.Post([this, path] {
    const std::string name = QFile::encodeName(path).toStdString();
    std::string messages;
    Palette palette = BuiltinPalette();
    File file = OpenColormap(name, &messages);
    if (file != nullptr) {
      MessageSink sink;
      sink.screenLevel = 1;
      sink.screen = [&messages](const char* text) { messages += text; };
      palette = ColormapPalette(file.get(), name.c_str(), sink);
    }
    // Noted before the reset, which makes file null.
    const bool opened = file != nullptr;
    file.reset();
    QMetaObject::invokeMethod(
        this,
        [this, palette, name, messages, opened] {
          // Palette and path change together, because SavePicture passes both on as belonging to
          // one another.
          if (opened) {
            palette_ = palette;
            colormapPath_ = name;
          }
          if (!messages.empty()) Tell(QString::fromStdString(messages).trimmed());
          MakeImage();
          canvas_->update();
          emit Recoloured();
        },
        Qt::QueuedConnection);
  });
}

void ViewerWindow::UseBuiltinPalette() {
  palette_ = BuiltinPalette();
  colormapPath_.clear();
  MakeImage();
  canvas_->update();
  emit Recoloured();
}

void ViewerWindow::SavePicture() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  PictureText view = info_.text;
  // What is saved is the view and colours of now, not those the picture was opened with.
  view.frame = frame_;
  view.colormapPath = colormapPath_;
  SavePictureDialog dialog(view, palette_, parts_.prompts, this);
  dialog.UseChoices(parts_.saveChoices);
  dialog.exec();
  if (!dialog.Outcome().isEmpty()) Tell(dialog.Outcome());
}

void ViewerWindow::UseViewInForm() {
  if (!useInForm_ || info_.kind != PictureInfo::Kind::kMap || info_.code.empty()) return;
  // sourcePath_ is filled only when the viewer was opened from a file; it tells the form which
  // picture the view came from.
  useInForm_(FormPicture{info_.code, frame_, colormapPath_, sourcePath_});
  Tell(QStringLiteral("The form now holds this view: \"Generate!\" makes this picture."));
}

void ViewerWindow::ShowPointAt(const QPointF& position) {
  lastPoint_ = position;
  pointLabel_->setText(PointText());
}

QString ViewerWindow::PointText() const {
  if (info_.kind != PictureInfo::Kind::kMap) return {};
  // The point a pixel's count is computed at: its top-left corner.
  const int column = static_cast<int>(std::floor(lastPoint_.x())),
            row = static_cast<int>(std::floor(lastPoint_.y()));
  // The floor above matters at the edge: -0.5 becomes -1 and is outside, where plain truncation
  // would make it column 0.
  if (column < 0 || row < 0 || column >= frame_.width || row >= frame_.height) return {};
  const View view = View::Of(frame_);
  QString text = QStringLiteral("x %1  y %2").arg(Number(view.X(column)), Number(view.Y(row)));
  // The counts belong to the view shown. While another is being rendered, the same index would
  // name another point or lie past the end, so the steps are left out.
  if (shown_ != nullptr && shown_->frame.left == frame_.left && shown_->frame.top == frame_.top &&
      shown_->frame.width == frame_.width && shown_->frame.height == frame_.height &&
      shown_->frame.right == frame_.right && shown_->frame.bottom == frame_.bottom) {
    text +=
        QStringLiteral("  steps %1").arg(shown_->counts[static_cast<size_t>(row) * frame_.width + column]);
  }
  return text;
}

// The line can wrap at the plain spaces between the parts, but not at the no-break spaces within
// them.
QString ViewerWindow::BoundsText() const {
  return QStringLiteral("%1  %2  %3  %4  (%5\u00a0x\u00a0%6)")
      .arg(Named("left", frame_.left), Named("right", frame_.right), Named("top", frame_.top),
           Named("bottom", frame_.bottom))
      .arg(frame_.width)
      .arg(frame_.height);
}
