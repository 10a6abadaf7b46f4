// The status window's list of message lines. Lines are only ever added at
// the end, changed at the end and dropped at the front, thousands a second
// during a search, so the list keeps them in a deque and paints only the
// lines in view: each change costs the same however long the list is. It
// repaints at most every kRepaintIntervalMs, since painting every one of
// those changes would hold the run back far more than the changes themselves.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <deque>

class MessageList : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit MessageList(QWidget* parent = nullptr);

  int Count() const { return static_cast<int>(lines_.size()); }
  QString Line(int index) const { return lines_.at(static_cast<size_t>(index)); }
  void Delete(int index);
  void Add(const QString& line);
  /// The selected line, -1 for none.
  int CurrentRow() const { return current_; }
  /// Selects a line and scrolls it into view (with the next repaint).
  void SetCurrentRow(int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int LineHeight() const;
  int VisibleRows() const;
  void UpdateScrollRange();
  /// Shows the changes now when the last repaint is long enough ago, else soon.
  void ScheduleRepaint();
  /// Brings scroll bar, scroll position and picture up to date.
  void Flush();

  std::deque<QString> lines_;
  int current_ = -1;
  QElapsedTimer sinceRepaint_;
  QTimer repaintTimer_;
};

/// Least time between two repaints of a message list.
constexpr int kRepaintIntervalMs = 40;
