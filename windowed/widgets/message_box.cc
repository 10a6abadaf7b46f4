#include "windowed/widgets/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>

namespace {

/// The least width of a window whose title bar shows its whole caption
/// beside the window manager's icon and buttons. The bar's font is the
/// window manager's; the window's own font in bold stands for it, and four
/// title bar heights for the icon, the buttons and the margins.
int CaptionRoom(const QWidget& window) {
  QFont bold = window.font();
  bold.setBold(true);
  const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + 4 * bar;
}

}  // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& caption, const QString& text,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, caption, text, buttons, parent);
  // Modal to its window only: a question of the form (the end of a run's)
  // leaves the gallery and viewers usable, as a status window does.
  if (parent != nullptr) box.setWindowModality(Qt::WindowModal);
  box.setDefaultButton(defaultButton);
  // The box fixes its own size from its layout's least width when it is
  // shown; a spacer across the layout's columns raises that width.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(CaptionRoom(box), 0, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
