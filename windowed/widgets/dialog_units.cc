#include "windowed/widgets/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>
#include <algorithm>

namespace {

int Scaled(int value, int base, int divisor) { return (value * base + divisor / 2) / divisor; }

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  // The average of the 52 letters, rounded: the font's "average width".
  const QFontMetrics metrics(font);
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = std::max(1, (letters / 26 + 1) / 2);
  baseY_ = std::max(1, metrics.height());
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return QRect(Scaled(x, baseX_, 4), Scaled(y, baseY_, 8), Scaled(width, baseX_, 4),
               Scaled(height, baseY_, 8));
}

void DialogUnits::Place(QWidget* control, int x, int y, int width, int height, Growth growth) const {
  QRect r = ToPixels(x, y, width, height);
  const QSize hint = control->sizeHint();
  int w = r.width();
  int h = std::max(r.height(), hint.height());
  if (growth == Growth::kRight || growth == Growth::kBothSides) w = std::max(w, hint.width());
  if (growth == Growth::kDown && control->hasHeightForWidth()) {
    h = std::max(r.height(), control->heightForWidth(w));
  }
  int left = r.left();
  if (growth == Growth::kBothSides) left -= (w - r.width()) / 2;
  int top = growth == Growth::kDown ? r.top() : r.top() - (h - r.height()) / 2;
  control->setGeometry(left, top, w, h);
}
