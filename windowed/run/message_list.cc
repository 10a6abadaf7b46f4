/*
 * Shows a long, fast-changing list of text lines, measuring and painting only the rows in view.
 * Add, Delete and SetCurrentRow change the data at once and leave the display to ScheduleRepaint,
 * which spaces out the calls to Flush. lines_ and widths_ run in parallel, and widthCounts_ holds
 * how many measured lines have each width, so its last key is the widest. The vertical scroll bar
 * counts rows, the horizontal one pixels.
 */
#include "windowed/run/message_list.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kTextMargin = 2;  // pixels left of each line's text

}  // namespace

MessageList::MessageList(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  // Lines scrolled into view are measured before they are painted.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    MeasureLinesInView();
    viewport()->update();
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
  repaintTimer_.setSingleShot(true);
  connect(&repaintTimer_, &QTimer::timeout, this, &MessageList::Flush);
}

void MessageList::Flush() {
  // This repaint covers whatever a pending timer was waiting to show.
  repaintTimer_.stop();
  sinceRepaint_.start();
  // The range comes first, because setValue clamps to it and a newly added last row would
  // otherwise be out of reach.
  UpdateScrollRange();
  if (current_ >= 0) {
    QScrollBar* bar = verticalScrollBar();
    if (current_ < bar->value()) bar->setValue(current_);
    // Scrolls just far enough to show the current row: with 10 rows visible and row 25 current,
    // the top row becomes 16.
    if (current_ >= bar->value() + VisibleRows()) bar->setValue(current_ - VisibleRows() + 1);
  }
  // Needed even after scrolling, since valueChanged is not sent when the bar stays where it was.
  MeasureLinesInView();
  viewport()->update();
}

/// Between two repaints any number of changes may come, and not even the
/// scroll bar is touched for them; the timer makes sure the last of them is
/// shown even when no further change follows.
void MessageList::ScheduleRepaint() {
  // The very first change finds the clock not yet started and is shown at once.
  if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kRepaintIntervalMs) {
    Flush();
  } else if (!repaintTimer_.isActive()) {
    repaintTimer_.start(kRepaintIntervalMs - static_cast<int>(sinceRepaint_.elapsed()));
  }
}

void MessageList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  const int width = widths_[static_cast<size_t>(index)];
  if (width != kUnmeasured) {
    const auto count = widthCounts_.find(width);
    // A width no line has any more must go, or ContentWidth would go on reporting it.
    if (--count->second == 0) widthCounts_.erase(count);
  }
  widths_.erase(widths_.begin() + index);
  lines_.erase(lines_.begin() + index);
  if (current_ == index) current_ = -1;
  else if (current_ > index) --current_;
  ScheduleRepaint();
}

void MessageList::Add(const QString& line) {
  lines_.push_back(line);
  // Measuring waits until the line comes into view, so adding costs no font work.
  widths_.push_back(kUnmeasured);
  ScheduleRepaint();
}

void MessageList::SetCurrentRow(int row) {
  current_ = row >= 0 && row < Count() ? row : -1;
  ScheduleRepaint();
}

// At least 1, as other methods divide by it.
int MessageList::LineHeight() const { return std::max(1, fontMetrics().height()); }

int MessageList::VisibleRows() const { return std::max(1, viewport()->height() / LineHeight()); }

void MessageList::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(0, Count() - VisibleRows()));
  bar->setPageStep(VisibleRows());
}

void MessageList::MeasureLinesInView() {
  const QFontMetrics metrics = fontMetrics();
  const int first = verticalScrollBar()->value();
  // One row more than fits whole, for the partly visible one at the bottom. After deletions the
  // bar may still stand past the end until the next Flush; last is then not above first and the
  // loop does nothing.
  const int last = std::min(Count(), first + VisibleRows() + 1);
  for (int row = first; row < last; ++row) {
    int& width = widths_[static_cast<size_t>(row)];
    if (width != kUnmeasured) continue;
    width = metrics.horizontalAdvance(lines_[static_cast<size_t>(row)]);
    ++widthCounts_[width];
  }
  QScrollBar* across = horizontalScrollBar();
  across->setRange(0, std::max(0, ContentWidth() - viewport()->width()));
  across->setPageStep(viewport()->width());
  across->setSingleStep(metrics.averageCharWidth());
}

int MessageList::ContentWidth() const {
  return widthCounts_.empty() ? 0 : widthCounts_.rbegin()->first + 2 * kTextMargin;
}

void MessageList::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int height = LineHeight();
  const int first = verticalScrollBar()->value();
  const int last = std::min(Count(), first + VisibleRows() + 1);
  // Scrolled 30 pixels across, the text starts at 2 - 30 = -28.
  const int left = kTextMargin - horizontalScrollBar()->value();
  // Room for the widest line from any scroll position; the viewport clips
  // what is out of view.
  const int textWidth = ContentWidth() + viewport()->width();
  for (int row = first; row < last; ++row) {
    const int top = (row - first) * height;
    const bool selected = row == current_;
    if (selected)
      painter.fillRect(QRect(0, top, viewport()->width(), height), palette().brush(QPalette::Highlight));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(QRect(left, top, textWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                     lines_[static_cast<size_t>(row)]);
  }
}

void MessageList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The visible row count follows the height, and a changed range can move the top row, so
  // measuring comes after.
  UpdateScrollRange();
  MeasureLinesInView();
}

/// Widths in another font are no longer right: every line is measured anew
/// when it is next in view.
void MessageList::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  std::fill(widths_.begin(), widths_.end(), kUnmeasured);
  // Cleared together with widths_: Delete expects every measured width to have a count here.
  widthCounts_.clear();
  MeasureLinesInView();
  viewport()->update();
}

void MessageList::keyPressEvent(QKeyEvent* event) {
  // With nothing selected row is -1, so both Up and Down lead to row 0. In an empty list
  // SetCurrentRow turns whatever comes out back into -1.
  int row = current_;
  switch (event->key()) {
    case Qt::Key_Up: row = std::max(0, row - 1); break;
    case Qt::Key_Down: row = std::min(Count() - 1, row + 1); break;
    case Qt::Key_PageUp: row = std::max(0, row - VisibleRows()); break;
    case Qt::Key_PageDown: row = std::min(Count() - 1, row + VisibleRows()); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = Count() - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  SetCurrentRow(row);
  // Keys are answered at once instead of waiting for the repaint timer.
  Flush();
}

void MessageList::mousePressEvent(QMouseEvent* event) {
  const int row = verticalScrollBar()->value() + event->position().toPoint().y() / LineHeight();
  // A click below the last line keeps the selection as it is.
  if (row < Count()) {
    SetCurrentRow(row);
    Flush();
  }
}
