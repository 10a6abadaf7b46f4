// Places controls by dialog units: a horizontal unit is a quarter of the
// font's average letter width, a vertical unit an eighth of its text height,
// so a form laid out in these units keeps its proportions under any font.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  /// A rectangle given in dialog units, in pixels.
  QRect ToPixels(int x, int y, int width, int height) const;

  /// How a control may grow past its rectangle when its text needs more room
  /// than the units give (a wider font than the form was drawn for).
  enum class Growth {
    kNone,       ///< edits: the text scrolls
    kRight,      ///< left-aligned texts grow to the right
    kBothSides,  ///< buttons and lists grow about their centre
    kDown,       ///< wrapped text grows downward
  };

  /// Puts control at the rectangle; it grows to its size hint where growth
  /// allows, and always to the height its hint needs, about the same centre.
  void Place(QWidget* control, int x, int y, int width, int height, Growth growth) const;

 private:
  int baseX_;
  int baseY_;
};
