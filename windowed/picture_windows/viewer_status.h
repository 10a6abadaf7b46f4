// What the viewer says under its views. The bounds of the view have a line
// of their own, wrapped rather than cut in a narrow window and selectable so
// they can be copied; its height may grow with its text but does not shrink
// again at the same width until another view is chosen: a height that
// followed the text would change the canvas, so the view fitted to it, so
// the text, and could go back and forth for ever. The status bar shows
// passing messages on the left and, right of them, the orbit's step count,
// the point under the cursor and a render's progress: these are permanent,
// so a message takes the room left of them and never hides or covers them.
#pragma once

#include <QString>

class QLabel;
class QMainWindow;
class QProgressBar;
class QWidget;

/// How long a message stays in the status bar.
constexpr int kMessageMs = 8000;

class ViewerStatus {
 public:
  /// Lays canvas out in central, window's central widget, with the line of
  /// bounds under it; the rest goes in window's status bar.
  ViewerStatus(QMainWindow* window, QWidget* central, QWidget* canvas);

  /// A passing message, gone after kMessageMs; Quiet takes it away.
  void Tell(const QString& message);
  void Quiet();
  /// The bounds of the view asked for, kept to the height they take at
  /// width (the canvas's); or a text that holds in their place.
  void ShowBounds(const QString& text, int width);
  void ShowInstead(const QString& text);
  /// Another view is chosen: its bounds may take fewer lines.
  void NewView() { boundsHeight_ = 0; }
  /// The point under the cursor, and the orbit's step count (empty: none).
  void ShowPoint(const QString& text);
  void ShowOrbit(const QString& summary);
  /// A render's progress: it starts, with rows to do; done of its rows are
  /// done; it is not waited for (a coarse frame) or has come.
  void StartProgress(int rows);
  void ShowProgress(int done, int rows);
  void HideProgress();

  const QLabel* BoundsLabel() const { return bounds_; }
  const QLabel* PointLabel() const { return point_; }
  const QLabel* OrbitLabel() const { return orbit_; }

 private:
  QMainWindow* window_;
  QLabel* bounds_;
  QLabel* orbit_;
  QLabel* point_;
  QProgressBar* progress_;
  /// The height kept for the line of bounds, and the width it is kept for.
  int boundsHeight_ = 0;
  int boundsWidth_ = -1;
};
