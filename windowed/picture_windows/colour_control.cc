/*
 * Takes changes of colour from the panel, the menu, colour files and the cycling timer, applies
 * them to colours_, and through Recolour shows the outcome in panel and menu before signalling it.
 * What those two display is set by Show from colours_ and the timer, so they stay in step
 * whichever was used. Connect has to run before anything that reaches Show, which dereferences the
 * two menu actions Connect stores. Colour files are read on the worker, but colours_ is changed
 * back on this object's thread.
 */
#include "windowed/picture_windows/colour_control.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>

#include "windowed/picture_windows/colour_panel.h"
#include "windowed/pictures/colormap_save.h"
#include "windowed/pictures/colour_file.h"
#include "windowed/widgets/prompts.h"

#include "engine/colour/palette.h"

// The dock takes ownership of the panel in setWidget and window owns the dock, so neither is
// deleted here.
ColourControl::ColourControl(QMainWindow* window, Prompts& prompts, JobThread& files)
    : QObject(window), window_(window), prompts_(prompts), files_(files) {
  // Docked right of the views, so nothing else moves.
  panel_ = new ColourPanel;
  dock_ = new QDockWidget(QStringLiteral("Colours"), window);
  // QMainWindow tells docks apart by object name when it saves and restores its layout.
  dock_->setObjectName(QStringLiteral("colours"));
  dock_->setWidget(panel_);
  window->addDockWidget(Qt::RightDockWidgetArea, dock_);
  connect(panel_, &ColourPanel::ModeChosen, this, &ColourControl::SetColourMode);
  connect(panel_, &ColourPanel::GradientChosen, this, &ColourControl::UseGradient);
  connect(panel_, &ColourPanel::ColourFileAsked, this, &ColourControl::ChooseColourFile);
  connect(panel_, &ColourPanel::ReverseChosen, this, &ColourControl::SetReversed);
  connect(panel_, &ColourPanel::OffsetChosen, this, &ColourControl::SetOffset);
  connect(panel_, &ColourPanel::SpeedChosen, this, &ColourControl::SetSpeed);
  connect(panel_, &ColourPanel::CyclingChosen, this, &ColourControl::SetCycling);
  connect(panel_, &ColourPanel::RateChosen, this, &ColourControl::SetCycleRate);
  // Each frame moves the offset by the time since the last one, so the rate
  // holds however long a frame takes to colour.
  cycleTimer_.setInterval(kCycleFrameMs);
  // A timeout 60 ms after the last one advances by 0.06 s, four times the step of one that comes
  // after 15 ms.
  connect(&cycleTimer_, &QTimer::timeout, this, [this] {
    const double seconds = static_cast<double>(cycleClock_.nsecsElapsed()) / 1e9;
    cycleClock_.restart();
    AdvanceCycle(seconds);
  });
}

void ColourControl::Connect(const ViewerActions& actions) {
  reverse_ = actions.reverse;
  cycling_ = actions.cycling;
  connect(actions.colormap, &QAction::triggered, this, [this] {
    const QString path = prompts_.FilePath(window_, kColormapFileDialog);
    if (!path.isEmpty()) UseColormap(path);
  });
  connect(actions.builtin, &QAction::triggered, this, &ColourControl::UseBuiltinPalette);
  connect(actions.colourFile, &QAction::triggered, this, &ColourControl::ChooseColourFile);
  connect(reverse_, &QAction::toggled, this, &ColourControl::SetReversed);
  connect(cycling_, &QAction::toggled, this, &ColourControl::SetCycling);
  connect(actions.savePalette, &QAction::triggered, this, &ColourControl::SavePalette);
  Show();
}

void ColourControl::Open(const PictureText& text) {
  const std::string colormap = colours_.Open(text);
  // The file's colours arrive later, once the worker has read them; until then Show presents what
  // the picture itself gave.
  if (!colormap.empty()) UseColormap(QFile::decodeName(colormap.c_str()));
  Show();
}

void ColourControl::Enable(bool map) {
  map_ = map;
  panel_->setEnabled(map);
}

// setChecked emits toggled when it changes an action, which comes back as SetReversed or
// SetCycling; both find the value already in force and stop there, so this does not loop.
void ColourControl::Show() {
  panel_->ShowColouring(colours_.CurrentColouring());
  panel_->ShowPalette(ColoursOf(colours_.InForce()), QString::fromStdString(colours_.Label()),
                      colours_.Reversed());
  panel_->ShowCycling(Cycling());
  reverse_->setChecked(colours_.Reversed());
  cycling_->setChecked(Cycling());
}

void ColourControl::Recolour() {
  Show();
  emit Changed();
  emit Recoloured();
}

void ColourControl::UseColormap(const QString& path) {
  files_.Post([this, path] {
    const std::string name = QFile::encodeName(path).toStdString();
    const ColourFileRead read = ReadColourFile(name);
    // Queued onto this object's thread, so the worker's job touches neither colours_ nor the
    // widgets.
    QMetaObject::invokeMethod(
        this,
        [this, read, name] {
          // Messages may come with a palette or without one, so they do not decide whether the
          // read succeeded.
          if (!read.messages.empty()) emit Told(QString::fromStdString(read.messages).trimmed());
          if (!read.palette) {
            // The colours stay as they were, so there is no Changed; Recoloured still tells a
            // listener that the read is over.
            emit Recoloured();
            return;
          }
          colours_.Choose(*read.palette, name);
          Recolour();
        },
        Qt::QueuedConnection);
  });
}

void ColourControl::UseBuiltinPalette() {
  colours_.Choose(BuiltinPalette());
  Recolour();
}

void ColourControl::UseGradient(const QString& name) {
  if (colours_.ChooseGradient(name.toStdString())) Recolour();
}

void ColourControl::ChooseColourFile() {
  // The panel is disabled without a map, but the menu command comes here too.
  if (!map_) return;
  const QString path = prompts_.FilePath(window_, kColourFileDialog);
  if (!path.isEmpty()) UseColormap(path);
}

void ColourControl::SetReversed(bool reversed) {
  if (colours_.SetReversed(reversed)) Recolour();
}

// Recolours even when mode is already in force, unlike the setters that ask colours_ whether
// anything changed.
void ColourControl::SetColourMode(ColourMode mode) {
  colours_.SetMode(mode);
  Recolour();
}

void ColourControl::SetOffset(double offset) {
  if (colours_.SetOffset(offset)) Recolour();
}

void ColourControl::SetSpeed(double speed) {
  if (colours_.SetSpeed(speed)) Recolour();
}

void ColourControl::AdvanceCycle(double seconds) {
  if (colours_.AdvanceCycle(seconds)) Recolour();
}

// Without a map, a request to start takes the else branch, and the last two calls release the
// button or menu item the user has just checked. The toggled signal this causes ends at the first
// line.
void ColourControl::SetCycling(bool cycling) {
  if (cycling == Cycling()) return;
  if (cycling && map_) {
    // Started afresh, so the first step does not count the time since cycling last ran.
    cycleClock_.start();
    cycleTimer_.start();
  } else {
    cycleTimer_.stop();
  }
  panel_->ShowCycling(Cycling());
  cycling_->setChecked(Cycling());
}

void ColourControl::SavePalette() {
  if (!map_) return;
  const QString path = prompts_.FilePath(window_, kSavePaletteDialog);
  if (path.isEmpty()) return;
  if (SavePaletteTo(path)) {
    emit Told(QStringLiteral("Saved the palette to %1.").arg(path));
  } else {
    emit Told(QStringLiteral("Could not write %1: nothing was written.").arg(path));
  }
}

bool ColourControl::SavePaletteTo(const QString& path) {
  // The same colours as the panel's strip shows.
  return SaveColormap(QFile::encodeName(path).toStdString(), ColoursOf(colours_.InForce()));
}
