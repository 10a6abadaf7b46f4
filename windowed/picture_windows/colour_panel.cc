/*
 * Builds the colour controls and keeps two directions apart: what the user does goes out as
 * signals, and what is in force comes in through the Show methods, which block the widgets'
 * signals while setting them. Without that separation a value shown would return as a value
 * chosen. Offset and speed travel as doubles but sit on the sliders as whole steps, so the labels
 * and sliders are filled from the double each time. The palette list holds the named gradients
 * first and at most one further item, for colours that are not a gradient.
 */
#include "windowed/picture_windows/colour_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "engine/colour/colouring.h"
#include "engine/colour/gradients.h"

namespace {

/// The size of each gradient's strip in the palette list, and of the strip
/// of the colours in force.
constexpr QSize kListStrip(96, 12);
constexpr QSize kStrip(192, 16);

/// colours drawn left to right, entry 0 first, over size.
QPixmap StripOf(const CycleColours& colours, const QSize& size) {
  // A new pixmap's contents are undefined, but the loop paints every column.
  QPixmap strip(size);
  QPainter painter(&strip);
  for (int x = 0; x < size.width(); ++x) {
    // Integer division spreads the cycle over the width and stays below kColourCycle: with 120
    // entries over 192 pixels, column 191 takes entry 119.
    const Rgb& c = colours[x * kColourCycle / size.width()];
    painter.fillRect(x, 0, 1, size.height(), QColor(c.red, c.green, c.blue));
  }
  return strip;
}

/// The offset slider's step nearest offset taken onto the cycle.
int OffsetStep(double offset) {
  // fmod keeps the sign of offset, so a negative one is moved up by a cycle: on a cycle of 120,
  // -0.5 becomes 119.5. An infinite or NaN offset gives NaN here, and step 0 below.
  double onCycle = std::fmod(offset, static_cast<double>(kColourCycle));
  if (onCycle < 0) onCycle += kColourCycle;
  // The remainder by steps catches rounding up to the end of the cycle: with ten steps a colour,
  // 119.96 rounds to step 1200, which is step 0 again.
  const int steps = kColourCycle * kOffsetStepsPerColour;
  return std::isfinite(onCycle) ? static_cast<int>(std::lround(onCycle * kOffsetStepsPerColour)) % steps : 0;
}

/// Decimal places of the numbers beside the sliders: the offset slider's
/// tenths, and the speed's hundredths (a picture may carry a speed between
/// the slider's steps).
constexpr int kOffsetPlaces = 1;
constexpr int kSpeedPlaces = 2;
/// Speeds shown with fixed places; others (never the slider's) with this
/// many significant digits.
constexpr double kLeastFixedSpeed = 0.01;
constexpr double kMostFixedSpeed = 1000;
constexpr int kSpeedDigits = 3;

/// The widest texts of each number, which fix the width of its label, so
/// that a number never moves the panel's edge (and with it the view).
constexpr const char* kWidestOffsetTexts[] = {"000.0"};
// The second sample leaves room for the exponent form that SpeedText gives very small and very
// large speeds.
constexpr const char* kWidestSpeedTexts[] = {"000.00", "0.00e-000"};

}  // namespace

QString OffsetText(double offset) {
  // The slider's step, so that text and slider agree (119.96 is 0.0).
  return QString::number(static_cast<double>(OffsetStep(offset)) / kOffsetStepsPerColour, 'f', kOffsetPlaces);
}

// Two fixed places would show 0.004 as 0.00; three significant digits keep it as 0.004, and turn
// 1234567 into 1.23e+06.
QString SpeedText(double speed) {
  if (speed >= kLeastFixedSpeed && speed < kMostFixedSpeed) return QString::number(speed, 'f', kSpeedPlaces);
  return QString::number(speed, 'g', kSpeedDigits);
}

ColourPanel::ColourPanel(QWidget* parent) : QWidget(parent) {
  mode_ = new QComboBox(this);
  for (const ColourModeRow& mode : kColourModes)
    mode_->addItem(QString::fromLatin1(mode.label), static_cast<int>(mode.mode));
  palette_ = new QComboBox(this);
  palette_->setIconSize(kListStrip);
  // The dereference relies on every name in GradientNames having a gradient.
  for (std::string_view name : GradientNames()) {
    palette_->addItem(QIcon(StripOf(*GradientOfName(name), kListStrip)),
                      QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  }
  // Marks the border in the list: indexes below it are gradients, and the index equal to it is the
  // further item ShowPalette adds.
  gradients_ = palette_->count();
  colourFile_ = new QPushButton(QStringLiteral("Colormap..."), this);
  colourFile_->setToolTip(QStringLiteral("Colours from a colormap (.map) or GIMP palette (.gpl) file"));
  reverse_ = new QCheckBox(QStringLiteral("Reverse"), this);
  strip_ = new QLabel(this);
  strip_->setFixedSize(kStrip);
  offset_ = new QSlider(Qt::Horizontal, this);
  // Ends one step short of the full cycle, since a whole cycle is the same offset as 0.
  offset_->setRange(0, kColourCycle * kOffsetStepsPerColour - 1);
  offset_->setPageStep(kOffsetStepsPerColour * 10);
  offsetText_ = new QLabel(this);
  speed_ = new QSlider(Qt::Horizontal, this);
  speed_->setRange(kLeastSpeedStep, kMostSpeedStep);
  speed_->setPageStep(kSpeedStepsPerUnit);
  speedText_ = new QLabel(this);
  // Measures the samples in the label's own font and adds the margin on both sides, so the widest
  // text fits exactly.
  auto fixWidth = [](QLabel* text, const auto& widest) {
    int width = 0;
    for (const char* sample : widest)
      width = std::max(width, text->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)));
    text->setFixedWidth(width + 2 * text->margin());
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  };
  fixWidth(offsetText_, kWidestOffsetTexts);
  fixWidth(speedText_, kWidestSpeedTexts);
  cycle_ = new QPushButton(QStringLiteral("Cycle"), this);
  cycle_->setCheckable(true);
  cycle_->setToolTip(QStringLiteral("Move the offset at the rate beside (Space)"));
  rate_ = new QDoubleSpinBox(this);
  rate_->setRange(kLeastCycleRate, kMostCycleRate);
  rate_->setDecimals(1);
  rate_->setValue(kDefaultCycleRate);
  rate_->setSuffix(QStringLiteral(" colours/s"));

  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Mode"), mode_);
  form->addRow(QStringLiteral("Palette"), palette_);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(colourFile_);
  fileRow->addWidget(reverse_);
  fileRow->addStretch(1);
  form->addRow(QString(), fileRow);
  form->addRow(QString(), strip_);
  auto* offsetRow = new QHBoxLayout;
  offsetRow->addWidget(offset_, 1);
  offsetRow->addWidget(offsetText_);
  form->addRow(QStringLiteral("Offset"), offsetRow);
  auto* speedRow = new QHBoxLayout;
  speedRow->addWidget(speed_, 1);
  speedRow->addWidget(speedText_);
  form->addRow(QStringLiteral("Speed"), speedRow);
  auto* cycleRow = new QHBoxLayout;
  cycleRow->addWidget(cycle_);
  cycleRow->addWidget(rate_, 1);
  form->addRow(QStringLiteral("Cycling"), cycleRow);

  // Connected after the ranges and first values are set, so building the panel emits none of its
  // signals. The two lists use activated, which Qt emits for the user's choice and not for
  // setCurrentIndex.
  connect(mode_, &QComboBox::activated, this,
          [this](int index) { emit ModeChosen(static_cast<ColourMode>(mode_->itemData(index).toInt())); });
  // The further item stands for the colours already in force, so picking it asks for nothing.
  connect(palette_, &QComboBox::activated, this, [this](int index) {
    if (index < gradients_) emit GradientChosen(palette_->itemText(index));
  });
  connect(colourFile_, &QPushButton::clicked, this, &ColourPanel::ColourFileAsked);
  connect(reverse_, &QCheckBox::toggled, this, &ColourPanel::ReverseChosen);
  connect(offset_, &QSlider::valueChanged, this,
          [this](int step) { emit OffsetChosen(static_cast<double>(step) / kOffsetStepsPerColour); });
  connect(speed_, &QSlider::valueChanged, this,
          [this](int step) { emit SpeedChosen(static_cast<double>(step) / kSpeedStepsPerUnit); });
  connect(cycle_, &QPushButton::toggled, this, &ColourPanel::CyclingChosen);
  connect(rate_, &QDoubleSpinBox::valueChanged, this, &ColourPanel::RateChosen);
}

void ColourPanel::ShowColouring(const Colouring& colouring) {
  // An offset of 34.56 puts the slider at step 346; unblocked, that would come back as
  // OffsetChosen(34.6) and replace the exact value. Small cycling steps would be rounded in the
  // same way.
  const QSignalBlocker blockMode(mode_), blockOffset(offset_), blockSpeed(speed_);
  mode_->setCurrentIndex(mode_->findData(static_cast<int>(colouring.mode)));
  offset_->setValue(OffsetStep(colouring.offset));
  offsetText_->setText(OffsetText(colouring.offset));
  // Clamped while still a double, because converting one outside int's range is undefined. A speed
  // beyond the slider rests at its nearer end, a non-finite one at the top, while the label gives
  // the speed itself.
  const double speedSteps = colouring.speed * kSpeedStepsPerUnit;
  speed_->setValue(std::isfinite(speedSteps) ? static_cast<int>(std::clamp<double>(
                                                   std::round(speedSteps), kLeastSpeedStep, kMostSpeedStep))
                                             : kMostSpeedStep);
  speedText_->setText(SpeedText(colouring.speed));
}

void ColourPanel::ShowPalette(const CycleColours& colours, const QString& name, bool reversed) {
  const QSignalBlocker blockPalette(palette_), blockReverse(reverse_);
  int index = -1;
  for (int i = 0; i < gradients_; ++i)
    if (palette_->itemText(i) == name) index = i;
  // A gradient in force needs no further item, so one left from earlier colours is removed.
  if (index >= 0) {
    if (palette_->count() > gradients_) palette_->removeItem(gradients_);
  } else {
    // Added once and then renamed, so going from one colour file to another does not lengthen the
    // list.
    if (palette_->count() == gradients_) palette_->addItem(QString());
    index = gradients_;
    palette_->setItemText(index, name);
  }
  palette_->setCurrentIndex(index);
  reverse_->setChecked(reversed);
  strip_->setPixmap(StripOf(colours, kStrip));
}

void ColourPanel::ShowCycling(bool cycling) {
  // Blocked so that showing the state does not emit CyclingChosen; the text names what the next
  // press will do.
  const QSignalBlocker block(cycle_);
  cycle_->setChecked(cycling);
  cycle_->setText(cycling ? QStringLiteral("Stop") : QStringLiteral("Cycle"));
}
