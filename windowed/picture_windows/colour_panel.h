// The viewer's colour panel, docked beside the picture: the mode (cycle,
// smooth, histogram), the palette (the named gradients, each with a strip of
// its colours, or a colour file), Reverse, the offset and the speed, and the
// colour cycling that moves the offset at a chosen rate. The panel only shows
// what the viewer holds and says what the user chose; the viewer colours.
#pragma once

#include <QString>
#include <QWidget>

#include "engine/map/settings.h"
#include "windowed/pictures/viewer_colours.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;

/// Offset slider steps per colour: the offset moves by tenths of a colour.
constexpr int kOffsetStepsPerColour = 10;
/// Speed slider steps per unit of speed, and its ends: 0.1 to 10.
constexpr int kSpeedStepsPerUnit = 10;
constexpr int kLeastSpeedStep = 1;
constexpr int kMostSpeedStep = 100;
/// The range of cycle rates offered (kDefaultCycleRate unless chosen
/// otherwise), in colours a second.
constexpr double kLeastCycleRate = 0.5;
constexpr double kMostCycleRate = 240;

/// The numbers beside the sliders, rounded: the offset on the cycle in the
/// slider's tenths ("54.6"), the speed in hundredths ("0.25"; a speed the
/// slider cannot give, below 0.01 or from 1000 on, in three significant
/// digits). Their labels have a fixed width, the widest these texts take.
QString OffsetText(double offset);
QString SpeedText(double speed);

class ColourPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ColourPanel(QWidget* parent = nullptr);

  /// Shows colouring's mode, offset and speed; says nothing of it.
  void ShowColouring(const Colouring& colouring);
  /// Shows the palette in force: colours in the strip, name (a gradient's
  /// name selects it; any other is shown as an entry of its own) and whether
  /// it is reversed.
  void ShowPalette(const CycleColours& colours, const QString& name, bool reversed);
  /// Shows whether the colours are cycling.
  void ShowCycling(bool cycling);

  QComboBox* ModeBox() const { return mode_; }
  QComboBox* PaletteBox() const { return palette_; }
  QPushButton* ColourFileButton() const { return colourFile_; }
  QCheckBox* ReverseBox() const { return reverse_; }
  QSlider* OffsetSlider() const { return offset_; }
  QSlider* SpeedSlider() const { return speed_; }
  QDoubleSpinBox* RateBox() const { return rate_; }
  QPushButton* CycleButton() const { return cycle_; }
  /// The strip of the colours in force.
  const QLabel* Strip() const { return strip_; }
  /// The numbers beside the offset and speed sliders.
  const QLabel* OffsetLabel() const { return offsetText_; }
  const QLabel* SpeedLabel() const { return speedText_; }

 signals:
  void ModeChosen(ColourMode mode);
  /// A named gradient (GradientNames) was chosen.
  void GradientChosen(const QString& name);
  /// "Colormap...": the user wants a colour file.
  void ColourFileAsked();
  void ReverseChosen(bool reversed);
  void OffsetChosen(double offset);
  void SpeedChosen(double speed);
  void CyclingChosen(bool cycling);
  /// Colours a second the offset moves by when cycling.
  void RateChosen(double coloursPerSecond);

 private:
  QComboBox* mode_;
  QComboBox* palette_;
  QPushButton* colourFile_;
  QCheckBox* reverse_;
  QLabel* strip_;
  QSlider* offset_;
  QLabel* offsetText_;
  QSlider* speed_;
  QLabel* speedText_;
  QPushButton* cycle_;
  QDoubleSpinBox* rate_;
  int gradients_ = 0;  ///< entries of the palette list that are gradients; one more is a file's
};
