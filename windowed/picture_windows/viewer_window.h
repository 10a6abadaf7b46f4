// The viewer: one picture, rendered again at the window's size, and deeper
// views of it with the mouse (drag a rectangle, the wheel, the middle
// button, a button held to zoom on) and the keys (arrows, Backspace), and
// the orbit of a point drawn over them (Ctrl+click). Each view renders on a worker
// thread; the escape counts and distances are kept, so other colours (a
// colormap, a gradient, another mode, offset or speed, the offset cycling)
// show at once, without a render.
// Under the views a line shows their bounds; the status bar below shows
// passing messages on the left and the point under the cursor on the right.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/bitmap.h"
#include "engine/orbit.h"
#include "engine/picture_text.h"
#include "windowed/picture_windows/neighbours_window.h"
#include "windowed/picture_windows/picture_window_parts.h"
#include "windowed/picture_windows/render_worker.h"
#include "windowed/pictures/form_picture.h"
#include "windowed/pictures/held_zoom.h"
#include "windowed/pictures/job_thread.h"
#include "windowed/pictures/picture_info.h"
#include "windowed/pictures/recolouring.h"
#include "windowed/pictures/view_history.h"

class ColourPanel;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class ViewCanvas;

/// Factor of one wheel step and of the + and - keys.
constexpr double kWheelZoom = 1.25;
/// Part of the window an arrow key moves the view by.
constexpr double kArrowPan = 0.125;
/// How long a message stays in the status bar.
constexpr int kMessageMs = 8000;
/// Milliseconds between the frames of colour cycling, at most.
constexpr int kCycleFrameMs = 15;

class ViewerWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// A viewer of the file at path, read on a worker; a bitmap's exact map
  /// comes from parts' written maps. parts' prompts ask the user for a
  /// colormap and for saving. useInForm, when given, takes "Use in Form".
  ViewerWindow(const QString& path, const PictureWindowParts& parts, UseInForm useInForm = {},
               QWidget* parent = nullptr);
  /// A viewer of the map and view text names.
  ViewerWindow(const PictureText& text, const PictureWindowParts& parts, UseInForm useInForm = {},
               QWidget* parent = nullptr);
  ~ViewerWindow() override;
  /// What opens a new viewer of a map's text with parts, as a window of its
  /// own that owner owns, deleted when closed (the Neighbours window's).
  static OpenMap MapOpener(const PictureWindowParts& parts);

  /// The view asked for last (shown, or being rendered).
  PictureFrame Frame() const { return frame_; }
  /// The view the user chose last (the picture's own, a zoom, a pan, Back,
  /// Home), which the window shows whole at any size: Frame() is it fitted
  /// to the canvas (Resized), so a resize never changes it, and a window
  /// made narrow and wide again shows exactly the view it had.
  PictureFrame ChosenFrame() const { return chosen_; }
  /// The view shown and its escape counts; null before the first.
  std::shared_ptr<const RenderedView> Shown() const { return shown_; }
  /// The picture shown, in the colours of the palette.
  const QImage& ShownImage() const { return image_; }
  /// What the file turned out to be; kMap once a map is shown.
  const PictureInfo& Info() const { return info_; }
  /// The pixels of the area the views are drawn in.
  QSize CanvasSize() const;
  /// Resizes the window so that its views are size pixels.
  void ResizeCanvas(const QSize& size);
  /// The palette in force (reversed when Reverse is on).
  const Palette& CurrentPalette() const { return palette_; }
  /// The colouring in force: mode, speed and offset.
  const Colouring& CurrentColouring() const { return colouring_; }
  /// The colour panel beside the views, and the dock that holds it.
  ColourPanel* Panel() const { return panel_; }
  QDockWidget* ColourDock() const { return colourDock_; }
  /// The texts under the views: the point under the cursor (in the status
  /// bar, right of its messages), and the bounds (in a line of their own).
  QString PointText() const;
  QString BoundsText() const;
  /// The widgets showing them; they stay whatever message is shown.
  const QLabel* PointLabel() const { return pointLabel_; }
  const QLabel* BoundsLabel() const { return boundsLabel_; }
  /// The area the views are drawn in, which takes the mouse and the keys.
  QWidget* Canvas() const;

  /// Where the Back history's times and a held zoom's come from: a steady
  /// clock unless a test puts another in.
  using Clock = std::function<ViewHistory::Moment()>;
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  /// The user's moves, in pixels of the canvas. A rectangle smaller than
  /// kSmallestZoomDrag on both sides changes nothing.
  void ZoomToRectangle(const QRectF& rect);
  void ZoomAt(const QPointF& point, double factor);
  void Pan(double dx, double dy);
  void Back();
  /// The view Back left, again (View > Forward, Shift+Backspace); nothing
  /// after a new move.
  void Forward();
  /// The picture's own view again, at the window's size (View > Home, H).
  void Home();
  /// The view framed on the map's slow region, as ombrith's --frame auto
  /// frames a picture (View > Frame, F).
  void FrameSlowRegion();
  /// A window of the maps near this one at the view and in the colours
  /// shown (View > Neighbours, N), which the viewer owns; null when no map
  /// is shown.
  NeighboursWindow* OpenNeighbours();
  /// The colours: a colormap file (read on the worker) or the built-in palette.
  void UseColormap(const QString& path);
  void UseBuiltinPalette();
  /// A named gradient (GradientNames); an unknown name changes nothing.
  void UseGradient(const QString& name);
  /// Asks for a colormap or GIMP palette file and uses it.
  void ChooseColourFile();
  /// The palette in force runs from entry 119 down to 0.
  void SetReversed(bool reversed);
  void SetColourMode(ColourMode mode);
  void SetOffset(double offset);
  /// A speed that is not above 0 (or not finite) changes nothing.
  void SetSpeed(double speed);
  /// Starts or stops the offset moving at the cycle rate.
  void SetCycling(bool cycling);
  bool Cycling() const { return cycleTimer_.isActive(); }
  /// Colours a second the offset moves by when cycling (above 0).
  void SetCycleRate(double coloursPerSecond);
  double CycleRate() const { return cycleRate_; }
  /// Moves the offset as seconds of cycling do: by the rate times seconds,
  /// taken onto the cycle (0 to 120).
  void AdvanceCycle(double seconds);
  /// "Save Palette...": asks for a file and writes the palette in force to it.
  void SavePalette();
  /// Writes the palette in force as a colormap file at path, whole or not
  /// at all; false when it could not.
  bool SavePaletteTo(const QString& path);
  void SavePicture();
  /// "Make Video...": a zoom from the picture's own view to the view shown.
  void MakeVideo();
  void UseViewInForm();
  /// Shows the point under pixel position (column, row) in the status bar.
  void ShowPointAt(const QPointF& position);
  /// Adds action to the Picture menu, above Close: what the window that
  /// opened the viewer offers for its picture (the gallery's Star).
  void AddPictureAction(QAction* action);

  /// A button held on the canvas zooms on (HeldZoom): the motion timer
  /// moves it by the time since its last step by the clock (SetClock), and
  /// a test with a clock of its own calls this after moving its time on.
  void StepMotion();
  /// True while a held zoom is under way.
  bool Moving() const { return held_.Zooming(); }
  /// The coarse step of the frames drawn while moving (2 or 4).
  int CoarseStep() const { return coarseStep_; }

  /// Shows the orbit of the point under pixel position (column, row), the
  /// point PointText names (Ctrl+click, or a click with the Orbit tool).
  void ShowOrbitAt(const QPointF& position);
  void ClearOrbit();
  /// The orbit shown and its start; none when no orbit is shown.
  const std::optional<Orbit>& ShownOrbit() const { return orbit_; }
  PlanePoint OrbitStart() const { return orbitStart_; }
  /// The orbit's path on the canvas of the view asked for: the start, then
  /// each step (OrbitPath); empty when none is shown.
  QPolygonF OrbitPathShown() const;
  /// The orbit's step count in the status bar.
  const QLabel* OrbitLabel() const { return orbitLabel_; }
  /// View > Orbit: a plain left click shows an orbit.
  QAction* OrbitAction() const { return orbitAction_; }

 signals:
  /// A rendered view is shown (a held zoom's coarse frames too).
  void ViewShown();
  /// The colours changed: the palette, the colouring, or a step of cycling.
  void Recoloured();
  /// The file is known; Info() says what it is.
  void Opened();

 protected:
  /// A window hidden or closed (it is kept, not deleted) stops cycling, so
  /// no unseen window colours frames.
  void hideEvent(QHideEvent* event) override;

 private:
  /// The Picture menu, which AddPictureAction adds to.
  QMenu* pictureMenu_ = nullptr;
  friend class ViewCanvas;

  ViewerWindow(const PictureWindowParts& parts, UseInForm useInForm, QWidget* parent);
  void CreateActions();
  void ShowInfo(const PictureInfo& info, const QImage& image);
  /// Chooses frame, leaving the view chosen before by change.
  void Go(const PictureFrame& frame, ViewHistory::Change change);
  /// Makes frame the chosen view and asks for it at the canvas's size.
  void Choose(const PictureFrame& frame);
  /// Shows a view of the history at the canvas's size; none: nothing.
  void Revisit(const std::optional<PictureFrame>& view);
  /// The picture's own view at the canvas's size.
  PictureFrame HomeFrame() const;
  void Request(const PictureFrame& frame);
  /// The bounds of the view asked for in the line under the views.
  void ShowBounds();
  void Take(const std::shared_ptr<const RenderedView>& view);
  void CanvasResized(const QSize& size);
  void MakeImage();
  /// The palette in force from the one chosen, the image coloured again,
  /// the panel and the menu told.
  void ApplyColours();
  /// A palette chosen, as the user named it (a colormap path, a gradient).
  void ChoosePalette(const Palette& palette, std::string colormapPath, std::string paletteName);
  /// The name the panel shows for the palette chosen.
  QString PaletteLabel() const;
  void UpdateActions();
  /// A passing message in the status bar, gone after kMessageMs.
  void Tell(const QString& message);

  /// Never changed: the file worker reads the written maps while the window
  /// asks the user through the prompts.
  const PictureWindowParts parts_;
  UseInForm useInForm_;
  PictureInfo info_;
  PictureFrame chosen_;
  PictureFrame frame_;
  std::shared_ptr<const RenderedView> shown_;
  QImage image_;
  /// Colours shown_ again; made with it, as it points into its arrays.
  std::unique_ptr<Recolouring> recolouring_;
  Palette chosenPalette_;  ///< as chosen: a file's, a gradient, the picture's own
  bool reversed_ = false;
  Palette palette_;  ///< in force: the chosen one, reversed when asked
  Colouring colouring_;
  std::string colormapPath_;
  std::string paletteName_;  ///< the gradient chosen; empty for none or the rainbow
  double cycleRate_;
  QTimer cycleTimer_;
  QElapsedTimer cycleClock_;
  std::string sourcePath_;  ///< the file shown, as the system names it; empty for a map's text
  ViewHistory history_;
  Clock clock_;
  QPointF lastPoint_{-1, -1};
  /// The held zoom: where its steps zoom about, whether Shift is down, its
  /// timer, and the coarse render in flight (0: none), the view it shows
  /// and the step the next is asked at.
  HeldZoom held_;
  QPointF motionPointer_;
  bool fastMotion_ = false;
  QTimer motionTimer_;
  uint64_t coarseSerial_ = 0;
  PictureFrame coarseFrame_{};
  QElapsedTimer coarseClock_;
  int coarseStep_;
  /// Asks for a coarse frame of the view unless one is in flight.
  void RequestCoarse();
  /// The step of the next coarse frame, from the time one at step took.
  void ChooseCoarseStep(qint64 tookMs, int step);
  /// The held zoom ended (its button let go): the exact picture is asked
  /// for. False when the press had not started zooming.
  bool EndHold();
  /// The pixel under position, whose top-left corner is the point the
  /// status bar names; none outside the view.
  std::optional<QPoint> PixelUnder(const QPointF& position) const;
  /// The orbit shown (Ctrl+click) and where it starts.
  std::optional<Orbit> orbit_;
  PlanePoint orbitStart_;
  QLabel* orbitLabel_;
  QAction* orbitAction_ = nullptr;
  ViewCanvas* canvas_;
  QLabel* pointLabel_;
  QLabel* boundsLabel_;
  /// The height kept for the line of bounds, and the width it is kept for.
  int boundsHeight_ = 0;
  int boundsWidth_ = -1;
  QProgressBar* progress_;
  QAction* backAction_ = nullptr;
  QAction* forwardAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* videoAction_ = nullptr;
  QAction* formAction_ = nullptr;
  QAction* colormapAction_ = nullptr;
  QAction* builtinAction_ = nullptr;
  QAction* cyclingAction_ = nullptr;
  QAction* reverseAction_ = nullptr;
  QAction* colourFileAction_ = nullptr;
  QAction* savePaletteAction_ = nullptr;
  ColourPanel* panel_;
  QDockWidget* colourDock_;
  RenderWorker renderer_;
  JobThread files_;  // last: ended first, while the window still takes its results
};
