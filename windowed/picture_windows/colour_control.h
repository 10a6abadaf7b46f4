// The viewer's colours as the user changes them (ViewerColours): through the
// colour panel docked beside the views, the Colours menu, and colour
// cycling, which moves the offset at its rate while a map is shown. Colour
// files are read on the viewer's file worker. The panel and the menu show
// the colours in force; Changed tells the viewer to colour its view again.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "engine/picture/picture_text.h"
#include "windowed/picture_windows/viewer_actions.h"
#include "windowed/pictures/job_thread.h"
#include "windowed/pictures/viewer_colours.h"

class ColourPanel;
class Prompts;
class QDockWidget;
class QMainWindow;

/// Milliseconds between the frames of colour cycling, at most.
constexpr int kCycleFrameMs = 15;

class ColourControl : public QObject {
  Q_OBJECT

 public:
  /// The panel docked right of window's views; prompts ask window's user
  /// for colour files, which files reads.
  ColourControl(QMainWindow* window, Prompts& prompts, JobThread& files);

  /// Takes the Colours menu's commands, and shows the colours in them.
  void Connect(const ViewerActions& actions);
  /// A picture opened in its own colouring and colours; a colormap file it
  /// names (and does not carry the colours of) is read.
  void Open(const PictureText& text);
  /// Whether a map is shown: only a map's colours can be changed, cycled or
  /// saved.
  void Enable(bool map);

  const ViewerColours& State() const { return colours_; }
  ColourPanel* Panel() const { return panel_; }
  QDockWidget* Dock() const { return dock_; }

  /// The colours: a colormap file (read on the worker) or the built-in
  /// palette; a named gradient (GradientNames; an unknown name changes
  /// nothing).
  void UseColormap(const QString& path);
  void UseBuiltinPalette();
  void UseGradient(const QString& name);
  /// Asks for a colormap or GIMP palette file and uses it.
  void ChooseColourFile();
  /// Each as ViewerColours takes it: what changes nothing is not told.
  void SetReversed(bool reversed);
  void SetColourMode(ColourMode mode);
  void SetOffset(double offset);
  void SetSpeed(double speed);
  void SetCycleRate(double coloursPerSecond) { colours_.SetCycleRate(coloursPerSecond); }
  double CycleRate() const { return colours_.CycleRate(); }
  void AdvanceCycle(double seconds);
  /// Starts or stops the offset moving at the cycle rate.
  void SetCycling(bool cycling);
  bool Cycling() const { return cycleTimer_.isActive(); }
  /// "Save Palette...": asks for a file and writes the palette in force to it.
  void SavePalette();
  /// Writes the palette in force as a colormap file at path, whole or not
  /// at all; false when it could not.
  bool SavePaletteTo(const QString& path);

 signals:
  /// The colours in force changed: the view is to be coloured again.
  void Changed();
  /// After Changed: the palette, the colouring, or a step of cycling; and
  /// when a colour file was read that changed nothing.
  void Recoloured();
  /// A message for the status bar.
  void Told(const QString& message);

 private:
  /// The panel and the menu show the colours in force.
  void Show();
  /// Shows the colours in force and tells of them: Changed, Recoloured.
  void Recolour();

  QWidget* window_;
  Prompts& prompts_;
  JobThread& files_;
  ViewerColours colours_;
  bool map_ = false;
  ColourPanel* panel_;
  QDockWidget* dock_;
  QAction* reverse_ = nullptr;
  QAction* cycling_ = nullptr;
  QTimer cycleTimer_;
  QElapsedTimer cycleClock_;
};
