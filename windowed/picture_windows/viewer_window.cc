/*
 * Runs a picture's window: it loads the picture, turns the user's moves into frames, has them
 * rendered and shows what comes back. Two frames carry the state: chosen_ is the view as picked,
 * frame_ the same view fitted to the canvas, which is what gets rendered. Go records the view left
 * in the history, Choose sets chosen_, and Request sets frame_ and asks the renderer; Take accepts
 * only the answer to the latest request. A held zoom goes round this path through StepMotion, with
 * coarse renders until EndHold asks for the exact one.
 */
#include "windowed/picture_windows/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <chrono>
#include <utility>

#include "engine/colour/palette.h"
#include "engine/map/framing.h"
#include "windowed/picture_windows/animate_dialog.h"
#include "windowed/picture_windows/orbit_drawing.h"
#include "windowed/picture_windows/picture_image.h"
#include "windowed/picture_windows/save_picture_dialog.h"
#include "windowed/picture_windows/video_dialog.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/pictures/view_text.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/prompts.h"

namespace {

/// The steady clock in milliseconds: bursts of steps are told apart by it.
ViewHistory::Moment SteadyNow() {
  return std::chrono::duration_cast<ViewHistory::Moment>(std::chrono::steady_clock::now().time_since_epoch());
}

const char* const kNoDeeper = "No deeper: the view is at the limit of the numbers' precision.";

}  // namespace

// The other two constructors delegate to this one, which builds the window without a picture. The
// order matters: the status lays out the canvas, the colour control supplies the dock whose toggle
// the menus take in, and the actions must exist before they are connected or enabled.
ViewerWindow::ViewerWindow(const PictureWindowParts& parts, UseInForm useInForm, QWidget* parent)
    : QMainWindow(parent), parts_(parts), useInForm_(std::move(useInForm)), clock_(SteadyNow) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowIcon(ProgramIcon());
  auto* central = new QWidget(this);
  canvas_ = new ViewCanvas(this, this);
  status_ = std::make_unique<ViewerStatus>(this, central, canvas_);
  connect(&renderer_, &RenderWorker::Rendered, this, &ViewerWindow::Take);
  // A superseded render may still report, so its progress is dropped by its serial.
  connect(&renderer_, &RenderWorker::Progress, this, [this](quint64 serial, int done, int rows) {
    if (serial == renderer_.LastSerial()) status_->ShowProgress(done, rows);
  });
  connect(&renderer_, &RenderWorker::Failed, this, [this](quint64 serial) {
    // Told of each failure, even of a superseded render, before the test below returns: the motion
    // keeps its own account of the coarse frame it waits for.
    motion_.CoarseFailed(serial);
    if (serial != renderer_.LastSerial()) return;
    status_->HideProgress();
    status_->Tell(QStringLiteral("Not enough memory for a view of this size."));
  });
  colours_ = new ColourControl(this, parts_.prompts, files_);
  connect(colours_, &ColourControl::Changed, this, [this] {
    shown_.Colour(CurrentPalette(), CurrentColouring());
    canvas_->update();
  });
  connect(colours_, &ColourControl::Recoloured, this, &ViewerWindow::Recoloured);
  connect(colours_, &ColourControl::Told, this, [this](const QString& message) { status_->Tell(message); });
  motionTimer_.setInterval(kMotionStepMs);
  connect(&motionTimer_, &QTimer::timeout, this, &ViewerWindow::StepMotion);
  actions_ = ViewerActions::In(this, colours_->Dock()->toggleViewAction(), static_cast<bool>(useInForm_),
                               parts_.help);
  ConnectActions();
  colours_->Connect(actions_);
  UpdateActions();
  canvas_->setFocus();
}

ViewerWindow::ViewerWindow(const QString& path, const PictureWindowParts& parts, UseInForm useInForm,
                           QWidget* parent)
    : ViewerWindow(parts, std::move(useInForm), parent) {
  setWindowTitle(QStringLiteral("%1 - Drovik").arg(QFileInfo(path).fileName()));
  sourcePath_ = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
  // The reading is posted to files_ and its result comes back by a queued call, so ShowInfo runs
  // in the event loop of the window's thread. With the window as the call's context, Qt drops the
  // call if the window is gone by then.
  files_.Post([this, path] {
    const auto stop = [this] { return files_.Cancelled(); };
    const ShownPicture picture = ReadShownPicture(path, parts_.writtenMaps, stop);
    if (stop()) return;  // the window is closing: half read, and not wanted
    QMetaObject::invokeMethod(
        this, [this, picture] { ShowInfo(picture.info, picture.image); }, Qt::QueuedConnection);
  });
}

ViewerWindow::ViewerWindow(const PictureText& text, const PictureWindowParts& parts, UseInForm useInForm,
                           QWidget* parent)
    : ViewerWindow(parts, std::move(useInForm), parent) {
  PictureInfo info;
  info.kind = PictureInfo::Kind::kMap;
  info.text = text;
  // A set without exact letters leaves the code empty, which keeps Use in Form disabled.
  info.code = ExactLetters(text.set).value_or("");
  setWindowTitle(QStringLiteral("%1 - Drovik").arg(QString::fromStdString(info.code)));
  // Nothing is read from disk, so the first render is asked for before the window is laid out;
  // CanvasResized fits the view again once the canvas gets its real size.
  ShowInfo(info, QImage());
}

ViewerWindow::~ViewerWindow() {
  // The canvas tells the window of the pointer leaving it and of its size,
  // which Qt may do as it deletes the window's children: it goes first,
  // while the window it tells is whole.
  delete canvas_;
}

void ViewerWindow::ConnectActions() {
  const ViewerActions& a = actions_;
  // Worked out when the action is triggered, not when it is connected, so it follows the canvas's
  // size.
  const auto centre = [this] { return QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0); };
  connect(a.save, &QAction::triggered, this, &ViewerWindow::SavePicture);
  connect(a.video, &QAction::triggered, this, &ViewerWindow::MakeVideo);
  connect(a.animate, &QAction::triggered, this, &ViewerWindow::AnimateTrail);
  connect(a.saveKeyframes, &QAction::triggered, this, &ViewerWindow::SaveTrailKeyframes);
  connect(a.form, &QAction::triggered, this, &ViewerWindow::UseViewInForm);
  connect(a.back, &QAction::triggered, this, &ViewerWindow::Back);
  connect(a.forward, &QAction::triggered, this, &ViewerWindow::Forward);
  connect(a.zoomIn, &QAction::triggered, this, [this, centre] { ZoomAt(centre(), kWheelZoom); });
  connect(a.zoomOut, &QAction::triggered, this, [this, centre] { ZoomAt(centre(), 1 / kWheelZoom); });
  connect(a.frame, &QAction::triggered, this, &ViewerWindow::FrameSlowRegion);
  connect(a.home, &QAction::triggered, this, &ViewerWindow::Home);
  connect(a.neighbours, &QAction::triggered, this, &ViewerWindow::OpenNeighbours);
}

void ViewerWindow::UpdateActions() {
  const bool map = info_.kind == PictureInfo::Kind::kMap;
  actions_.Enable(map, !history_.Empty(), !history_.NoneAhead(), !info_.code.empty());
  // The view shown counts as one, so a single view behind or ahead of it is enough for a trail of
  // two.
  actions_.EnableTrail(map && !(history_.Empty() && history_.NoneAhead()));
  colours_->Enable(map);
}

void ViewerWindow::ResizeCanvas(const QSize& size) {
  // The window's frame around the canvas is known only once laid out, so
  // the window is resized until the canvas has the size.
  for (int attempt = 0; attempt < 10 && canvas_->size() != size; ++attempt) {
    // The window changes by what the canvas lacks: a 340 by 300 window whose canvas is 320 by 250,
    // wanted at 320 by 240, becomes 340 by 290. The events processed next let the layout act
    // before the sizes are compared again; after ten tries the size is left as it is.
    resize(this->size() + size - canvas_->size());
    QApplication::processEvents();
  }
}

void ViewerWindow::ShowInfo(const PictureInfo& info, const QImage& image) {
  // Set before anything else, because UpdateActions, Choose and Request all read info_.
  info_ = info;
  UpdateActions();
  if (info.kind == PictureInfo::Kind::kUnreadable) {
    canvas_->SetMessage(
        QStringLiteral("This file cannot be read: %1").arg(QString::fromStdString(info.problem)));
  } else if (info.kind == PictureInfo::Kind::kImage) {
    shown_.TakeImage(image);
    // Not a passing message: it holds as long as the image is shown.
    status_->ShowInstead(QStringLiteral("This image names no map: it is shown as it is, without zoom."));
  } else {
    // A picture opens at its own view, shown whole, and in its own
    // colouring and colours.
    colours_->Open(info.text);
    // Choose rather than Go: the opening view has no view before it to go back to.
    Choose(info.text.frame);
    if (info.viewAssumed) {
      status_->Tell(QStringLiteral("No info file for this bitmap: the default view is assumed."));
    }
  }
  canvas_->update();
  emit Opened();
}

void ViewerWindow::CanvasResized(const QSize& size) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  // frame_ already has this size, so the render asked for still fits and another would only repeat
  // it.
  if (size.width() == frame_.width && size.height() == frame_.height) return;
  // Fitted from the view chosen, never from the frame of the size before:
  // fits of fits would drift, each resize widening the view a little more.
  Request(Resized(chosen_, size.width(), size.height()));
}

void ViewerWindow::PointerLeft() { status_->ShowPoint(QString()); }

// The way to a new view for zooms, pans, Home and Frame. A frame that cannot be used is turned
// down before anything changes, so the view and the history stay as they were. The kind of change
// and the time let the history tell bursts of steps apart.
void ViewerWindow::Go(const PictureFrame& frame, ViewHistory::Change change) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  if (!UsableFrame(frame)) {
    status_->Tell(QString::fromLatin1(kNoDeeper));
    return;
  }
  // Must come before Choose, which overwrites the chosen_ that is recorded here.
  history_.Leave(chosen_, change, clock_());
  status_->Quiet();  // what it said was about the view left
  Choose(frame);
}

// Keeps the frame unfitted in chosen_ and requests the fitted one. It leaves the history alone, so
// Revisit and the opening of a picture can use it too.
void ViewerWindow::Choose(const PictureFrame& frame) {
  chosen_ = frame;
  status_->NewView();
  Request(Resized(frame, canvas_->width(), canvas_->height()));
}

// Asks for the exact picture of a frame already fitted to the canvas. This request becomes the
// last serial, so a coarse frame still on its way will be ignored by Take, and the motion is told
// to stop waiting for it.
void ViewerWindow::Request(const PictureFrame& frame) {
  frame_ = frame;
  motion_.CoarseSuperseded();
  renderer_.Request(info_.text.set, frame);
  status_->StartProgress(frame.height);
  ShowBounds();
  UpdateActions();
  canvas_->update();
}

void ViewerWindow::RequestCoarse() {
  // One coarse frame at a time: while one is pending the zoom moves on without asking, and Take
  // asks again when it arrives. Otherwise each step would supersede the render before it and none
  // might ever be shown.
  if (motion_.CoarsePending()) return;
  // At step 4 a view 320 pixels wide is rendered 80 wide.
  const uint64_t serial = renderer_.Request(info_.text.set, frame_, motion_.CoarseStep());
  // Timed by the motion's own clock and not clock_, which SetClock can replace: this is about how
  // long a render really takes.
  motion_.CoarseAsked(serial, frame_, HeldZoomMotion::Clock::now());
  status_->HideProgress();  // a coarse frame comes too soon to wait for
}

void ViewerWindow::ShowBounds() { status_->ShowBounds(BoundsText(), canvas_->width()); }

void ViewerWindow::Take(const std::shared_ptr<const RenderedView>& view) {
  if (view->serial != renderer_.LastSerial()) return;
  const bool coarse = motion_.CoarseArrived(view->serial, view->step, HeldZoomMotion::Clock::now());
  shown_.Take(view);
  // A render brings counts and not colours, so the palette and colouring in force are applied to
  // each view taken.
  shown_.Colour(CurrentPalette(), CurrentColouring());
  status_->HideProgress();
  canvas_->update();
  emit ViewShown();
  // The zoom may have moved on while this frame was rendered; frame_ is where it is now.
  if (motion_.WantsCoarseAfter(coarse, frame_)) RequestCoarse();
}

void ViewerWindow::ZoomToRectangle(const QRectF& rect) {
  // Ignored only when both sides are short, so a long thin drag still zooms. A rectangle dragged
  // up or left has negative sides, hence the absolute values.
  if (std::fabs(rect.width()) < kSmallestZoomDrag && std::fabs(rect.height()) < kSmallestZoomDrag) return;
  Go(ZoomedToRectangle(frame_, PixelRect{rect.left(), rect.top(), rect.right(), rect.bottom()}),
     ViewHistory::Change::kRectangle);
}

void ViewerWindow::ZoomAt(const QPointF& point, double factor) {
  // Zoom In and Zoom Out pass factors that are each other's inverse, and are recorded as wheel
  // steps like the wheel's own.
  Go(ZoomedAbout(frame_, point.x(), point.y(), factor), ViewHistory::Change::kWheel);
}

// The frame moves against the drag: for a drag of 10 pixels to the right, Panned is given -10.
void ViewerWindow::Pan(double dx, double dy) { Go(Panned(frame_, -dx, -dy), ViewHistory::Change::kPan); }

void ViewerWindow::Home() { Go(info_.text.frame, ViewHistory::Change::kOther); }

void ViewerWindow::FrameSlowRegion() {
  // The view ombrith's --frame auto picks, found in the picture's own view
  // at the window's aspect; its bounds are rounded to short decimals, so
  // fitted to the window's pixels again.
  const PictureFrame home = Resized(info_.text.frame, canvas_->width(), canvas_->height());
  const PictureFrame framed = FramedView(info_.text.set, home, RenderMachine{});
  Go(Resized(framed, canvas_->width(), canvas_->height()), ViewHistory::Change::kOther);
}

OpenMap ViewerWindow::MapOpener(const PictureWindowParts& parts) {
  // Captures a copy of parts, so the opener does not depend on the viewer that made it. Viewers
  // opened this way have no form to fill, and delete themselves on close, unlike what the
  // constructor sets.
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
  view.colouring = colours_->State().CurrentColouring();
  view.palette = ColoursOf(colours_->State().InForce());
  auto* window = new NeighboursWindow(view, MapOpener(parts_), this);
  // The trail's preview plays here, in the viewer that opened the window.
  const QPointer<ViewerWindow> self(this);
  // The QPointer turns null when this viewer is deleted, so a late frame is dropped rather than
  // sent to a dead window.
  window->UseForAnimation(parts_.prompts, parts_.videoChoices, [self](const QImage& frame) {
    if (self) self->ShowPreview(frame);
  });
  window->setWindowFlag(Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

// The view being left is handed over so that Forward can return to it. Revisit then uses Choose,
// since Go would record the step as a new one.
void ViewerWindow::Back() { Revisit(history_.Back(chosen_)); }

void ViewerWindow::Forward() { Revisit(history_.Forward(chosen_)); }

void ViewerWindow::Revisit(const std::optional<PictureFrame>& view) {
  if (!view) return;
  status_->Quiet();
  Choose(*view);
}

void ViewerWindow::hideEvent(QHideEvent* event) {
  colours_->SetCycling(false);
  EndHold();  // its button's release may never come
  QMainWindow::hideEvent(event);
}

void ViewerWindow::SavePicture() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  PictureText view = info_.text;
  view.frame = frame_;
  colours_->State().RecordIn(view);
  SavePictureDialog dialog(view, colours_->State().InForce(), parts_.prompts, this);
  dialog.UseChoices(parts_.saveChoices);
  dialog.exec();
  if (!dialog.Outcome().isEmpty()) status_->Tell(dialog.Outcome());
}

void ViewerWindow::MakeVideo() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  // From the picture's own view (as Home shows it) to the view shown, in
  // the colouring and colours shown.
  PictureText look = info_.text;
  look.colouring = colours_->State().CurrentColouring();
  VideoDialog dialog(look, info_.text.frame, frame_, colours_->State().InForce(), parts_.prompts, this);
  dialog.UseChoices(parts_.videoChoices);
  dialog.exec();
  if (!dialog.Outcome().isEmpty()) status_->Tell(dialog.Outcome());
}

std::vector<WalkStop> ViewerWindow::TrailStopsShown() const {
  return HistoryStops(history_, chosen_, info_.text.set);
}

void ViewerWindow::ShowPreview(const QImage& frame) {
  preview_ = frame;
  canvas_->update();
}

void ViewerWindow::AnimateTrail() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  PictureText look = info_.text;
  look.colouring = colours_->State().CurrentColouring();
  const QPointer<ViewerWindow> self(this);
  // exec keeps the dialog open inside this call, while its preview frames are drawn on this
  // window's canvas through the callback.
  AnimateDialog dialog(look, TrailStopsShown(), frame_, colours_->State().InForce(), parts_.prompts,
                       [self](const QImage& frame) {
                         if (self) self->ShowPreview(frame);
                       },
                       this);
  dialog.UseChoices(parts_.videoChoices);
  dialog.exec();
  if (!dialog.Outcome().isEmpty()) status_->Tell(dialog.Outcome());
}

void ViewerWindow::SaveTrailKeyframes() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  const QString said = AskAndSaveKeyframes(this, parts_.prompts, TrailStopsShown(), parts_.videoChoices);
  if (!said.isEmpty()) status_->Tell(said);
}

void ViewerWindow::UseViewInForm() {
  if (!useInForm_ || info_.kind != PictureInfo::Kind::kMap || info_.code.empty()) return;
  // A false result means that a field of the form could not be read, and the user is told to
  // correct it.
  if (useInForm_(FormPicture{info_.code, frame_, colours_->State().ColormapPath(), sourcePath_})) {
    status_->Tell(QStringLiteral("The form now holds this view: \"Generate!\" makes this picture."));
  } else {
    status_->Tell(QStringLiteral("A field of the form does not read: correct it, then Use in Form again."));
  }
}

void ViewerWindow::ShowPointAt(const QPointF& position) {
  // Kept so that StepMotion can renew the text as the view moves under a pointer that stays still.
  lastPoint_ = position;
  status_->ShowPoint(PointText());
}

QString ViewerWindow::PointText() const {
  if (info_.kind != PictureInfo::Kind::kMap) return {};
  const std::optional<Pixel> pixel = PixelUnder(frame_, lastPoint_.x(), lastPoint_.y());
  if (!pixel) return {};
  QString text = QString::fromStdString(ViewPointText(frame_, pixel->column, pixel->row));
  const std::shared_ptr<const RenderedView>& shown = shown_.View();
  if (shown != nullptr && SameBounds(shown->frame, frame_)) {
    text += QStringLiteral("  steps %1")
                .arg(shown->counts[static_cast<size_t>(pixel->row) * frame_.width + pixel->column]);
  }
  return text;
}

QString ViewerWindow::BoundsText() const { return QString::fromStdString(ViewBoundsText(frame_)); }

// The press only notes the button's direction, place and time. The timer's steps then find out
// whether it is held for long enough to become a zoom.
void ViewerWindow::PressHold(bool zoomIn, const QPointF& position) {
  motion_.Press(zoomIn, position.x(), position.y(), clock_());
  motionTimer_.start();
}

void ViewerWindow::StepMotion() {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  const ViewHistory::Moment now = clock_();
  // The step follows the time passed, not the number of ticks: steps of 15 ms or of 97 ms both
  // double the scale in one second of a plain left hold.
  const HeldZoomMotion::Step step = motion_.StepAt(now, frame_);
  if (step.started) {
    // The whole held zoom is one step back, to the view it began in.
    history_.Leave(chosen_, ViewHistory::Change::kOther, now);
    status_->Quiet();
    canvas_->HoldStarted();
    UpdateActions();
  }
  if (step.atLimit) status_->Tell(QString::fromLatin1(kNoDeeper));
  if (!step.next) return;
  // Both frames take the zoomed view, so a later resize is fitted from where the zoom stands.
  // Choose is not used here: its NewView would let the line of bounds shrink and the canvas change
  // size in the middle of the zoom.
  chosen_ = frame_ = *step.next;
  ShowBounds();
  status_->ShowPoint(PointText());
  RequestCoarse();
  canvas_->update();
}

// Ends a press, zoomed or not, and tells the caller which it was. The history was written when the
// zoom started, so the exact picture is asked for with Request and adds no step.
bool ViewerWindow::EndHold() {
  const bool zoomed = motion_.Release();
  motionTimer_.stop();
  if (zoomed) Request(frame_);  // the exact picture, in place of the coarse
  return zoomed;
}

void ViewerWindow::ShowOrbitAt(const QPointF& position) {
  if (info_.kind != PictureInfo::Kind::kMap) return;
  const std::optional<Pixel> pixel = PixelUnder(frame_, position.x(), position.y());
  if (!pixel) return;
  const View view = View::Of(frame_);
  // The orbit starts from the pixel's top-left corner, the point its count was rendered for: a
  // click at (10.7, 5.4) uses column 10 and row 5. So the steps told agree with the picture.
  orbitStart_ = PlanePoint{view.X(pixel->column), view.Y(pixel->row)};
  orbit_ = OrbitOf(info_.text.set, orbitStart_.x, orbitStart_.y);
  status_->ShowOrbit(OrbitSummary(orbitStart_, *orbit_));
  canvas_->update();
}

void ViewerWindow::ClearOrbit() {
  if (!orbit_) return;
  orbit_.reset();
  // An empty summary hides the label.
  status_->ShowOrbit(QString());
  canvas_->update();
}

QPolygonF ViewerWindow::OrbitPathShown() const {
  if (!orbit_) return {};
  // Placed by frame_ on each call, while the orbit itself is kept in the map's coordinates, so it
  // stays on its points when the view zooms or pans.
  return OrbitPath(frame_, orbitStart_, *orbit_);
}
