// The viewer: one picture, rendered again at the window's size, and deeper
// views of it with the mouse and the keys on its canvas (ViewCanvas), and
// the orbit of a point drawn over them. Each view renders on a worker thread;
// the escape counts and distances are kept (ShownView), so other colours
// (ColourControl: a colormap, a gradient, another mode, offset or speed, the
// offset cycling) show at once, without a render. Under the views a line
// shows their bounds, and the status bar passing messages and the point
// under the cursor (ViewerStatus); its commands are in its menus and tool
// bar (ViewerActions).
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/map/orbit.h"
#include "engine/map/palette_entries.h"
#include "engine/picture/picture_text.h"
#include "windowed/picture_windows/colour_control.h"
#include "windowed/picture_windows/neighbours_window.h"
#include "windowed/picture_windows/picture_window_parts.h"
#include "windowed/picture_windows/render_worker.h"
#include "windowed/picture_windows/shown_view.h"
#include "windowed/picture_windows/view_canvas.h"
#include "windowed/picture_windows/viewer_actions.h"
#include "windowed/picture_windows/viewer_status.h"
#include "windowed/pictures/form_picture.h"
#include "windowed/pictures/held_zoom_motion.h"
#include "windowed/pictures/job_thread.h"
#include "windowed/pictures/picture_info.h"
#include "windowed/pictures/trail_keyframes.h"
#include "windowed/pictures/view_history.h"

class QLabel;

class ViewerWindow : public QMainWindow, private CanvasOwner {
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
  PictureFrame Frame() const override { return frame_; }
  /// The view the user chose last (the picture's own, a zoom, a pan, Back,
  /// Home), which the window shows whole at any size: Frame() is it fitted
  /// to the canvas (Resized), so a resize never changes it, and a window
  /// made narrow and wide again shows exactly the view it had.
  PictureFrame ChosenFrame() const { return chosen_; }
  /// The view shown and its escape counts; null before the first.
  std::shared_ptr<const RenderedView> Shown() const override { return shown_.View(); }
  /// The picture shown, in the colours of the palette.
  const QImage& ShownImage() const override { return shown_.Image(); }
  /// What the file turned out to be; kMap once a map is shown.
  const PictureInfo& Info() const { return info_; }
  /// The pixels of the area the views are drawn in, and the window resized
  /// so that they are size.
  QSize CanvasSize() const { return canvas_->size(); }
  void ResizeCanvas(const QSize& size);
  /// The colours, as the user changes them.
  ColourControl& Colours() const { return *colours_; }
  /// The palette in force (reversed when Reverse is on), and the colouring:
  /// mode, speed and offset.
  const Palette& CurrentPalette() const { return colours_->State().InForce(); }
  const Colouring& CurrentColouring() const { return colours_->State().CurrentColouring(); }
  /// The texts under the views: the point under the cursor (in the status
  /// bar, right of its messages), and the bounds (in a line of their own).
  QString PointText() const;
  QString BoundsText() const;
  /// The widgets showing them; they stay whatever message is shown.
  const QLabel* PointLabel() const { return status_->PointLabel(); }
  const QLabel* BoundsLabel() const { return status_->BoundsLabel(); }
  /// The area the views are drawn in, which takes the mouse and the keys.
  QWidget* Canvas() const { return canvas_; }

  /// Where the Back history's times and a held zoom's come from: a steady
  /// clock unless a test puts another in.
  using Clock = std::function<ViewHistory::Moment()>;
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  /// The user's moves, in pixels of the canvas. A rectangle smaller than
  /// kSmallestZoomDrag on both sides changes nothing.
  void ZoomToRectangle(const QRectF& rect) override;
  void ZoomAt(const QPointF& point, double factor) override;
  void Pan(double dx, double dy) override;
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

  void SavePicture();
  /// "Make Video...": a zoom from the picture's own view to the view shown.
  void MakeVideo();
  /// "Animate Trail...": a morph video through the views of the history,
  /// its preview played here; "Save Keyframes...": they as a keyframe file.
  void AnimateTrail();
  void SaveTrailKeyframes();
  /// The views of the history as a walk, the oldest first.
  std::vector<WalkStop> TrailStopsShown() const;
  /// Shows frame, a morph's preview, in place of the view; null: the view
  /// again.
  void ShowPreview(const QImage& frame);
  const QImage& PreviewImage() const override { return preview_; }
  void UseViewInForm();
  /// Shows the point under pixel position (column, row) in the status bar.
  void ShowPointAt(const QPointF& position) override;
  /// Adds action to the Picture menu, above Close: what the window that
  /// opened the viewer offers for its picture (the gallery's Star).
  void AddPictureAction(QAction* action) { actions_.AddToPicture(action); }

  /// A button held on the canvas zooms on (HeldZoomMotion): the motion
  /// timer moves it by the time since its last step by the clock
  /// (SetClock), and a test with a clock of its own calls this after moving
  /// its time on.
  void StepMotion();
  /// True while a held zoom is under way.
  bool Moving() const override { return motion_.Zooming(); }
  /// The coarse step of the frames drawn while moving (2 or 4).
  int CoarseStep() const { return motion_.CoarseStep(); }

  /// Shows the orbit of the point under pixel position (column, row), the
  /// point PointText names (Ctrl+click, or a click with the Orbit tool).
  void ShowOrbitAt(const QPointF& position) override;
  void ClearOrbit() override;
  /// The orbit shown and its start; none when no orbit is shown.
  const std::optional<Orbit>& ShownOrbit() const override { return orbit_; }
  PlanePoint OrbitStart() const { return orbitStart_; }
  /// The orbit's path on the canvas of the view asked for: the start, then
  /// each step (OrbitPath); empty when none is shown.
  QPolygonF OrbitPathShown() const override;
  /// The orbit's step count in the status bar.
  const QLabel* OrbitLabel() const { return status_->OrbitLabel(); }
  /// View > Orbit: a plain left click shows an orbit.
  QAction* OrbitAction() const override { return actions_.orbit; }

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
  ViewerWindow(const PictureWindowParts& parts, UseInForm useInForm, QWidget* parent);
  void ConnectActions();
  void ShowInfo(const PictureInfo& info, const QImage& image);
  /// Chooses frame, leaving the view chosen before by change.
  void Go(const PictureFrame& frame, ViewHistory::Change change);
  /// Makes frame the chosen view and asks for it at the canvas's size.
  void Choose(const PictureFrame& frame);
  /// Shows a view of the history at the canvas's size; none: nothing.
  void Revisit(const std::optional<PictureFrame>& view);
  void Request(const PictureFrame& frame);
  /// Asks for a coarse frame of the view unless one is in flight.
  void RequestCoarse();
  /// The bounds of the view asked for in their line under the views.
  void ShowBounds();
  void Take(const std::shared_ptr<const RenderedView>& view);
  void UpdateActions();
  /// The canvas's held zoom: the press at position starts the motion timer;
  /// the end asks for the exact picture, false when it had not started.
  void PressHold(bool zoomIn, const QPointF& position) override;
  void MoveHold(const QPointF& position) override { motion_.Move(position.x(), position.y()); }
  bool EndHold() override;
  void SetFastMotion(bool fast) override { motion_.SetFast(fast); }
  void CanvasResized(const QSize& size) override;
  void PointerLeft() override;

  /// Never changed: the file worker reads the written maps while the window
  /// asks the user through the prompts.
  const PictureWindowParts parts_;
  UseInForm useInForm_;
  PictureInfo info_;
  PictureFrame chosen_;
  PictureFrame frame_;
  ShownView shown_;
  QImage preview_;
  ColourControl* colours_;  ///< a child of the window
  std::string sourcePath_;  ///< the file shown, as the system names it; empty for a map's text
  ViewHistory history_;
  Clock clock_;
  QPointF lastPoint_{-1, -1};
  HeldZoomMotion motion_;
  QTimer motionTimer_;
  /// The orbit shown (Ctrl+click) and where it starts.
  std::optional<Orbit> orbit_;
  PlanePoint orbitStart_;
  ViewCanvas* canvas_;
  std::unique_ptr<ViewerStatus> status_;
  ViewerActions actions_;
  RenderWorker renderer_;
  JobThread files_;  // last: ended first, while the window still takes its results
};
