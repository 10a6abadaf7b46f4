#include "windowed/widgets/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

/// Room kept for a window manager's frame and title bar, which a window not
/// yet shown does not know.
constexpr int kFrameRoom = 40;

}  // namespace

void FitOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The frame around the window, once known; a guess before it is shown.
  const QRect frame = window->frameGeometry();
  const QSize frameExtra =
      window->isVisible() ? frame.size() - window->size() : QSize(kFrameRoom / 2, kFrameRoom);
  const QSize room = (area.size() - frameExtra).expandedTo(window->minimumSize());
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(window->size().boundedTo(room));
  // Only a window placed by the program is moved: the window manager places
  // the others, inside the area.
  if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved)) return;
  const QRect placed(window->frameGeometry().topLeft(), window->size() + frameExtra);
  const int left =
      std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width()));
  const int top =
      std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height()));
  if (left != placed.left() || top != placed.top()) window->move(left, top);
}
