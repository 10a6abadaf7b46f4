// The status window's list of message lines. Lines are only ever added at
// the end, changed at the end and dropped at the front, thousands a second
// during a search, so the list keeps them in a deque and paints only the
// lines in view: each change costs the same however long the list is. It
// repaints at most every kRepaintIntervalMs, since painting every one of
// those changes would hold the run back far more than the changes themselves.
// A line wider than the list is shown whole by scrolling sideways. Measuring
// a line's text costs more than everything else a line costs together, so a
// line is measured when it first comes into view; the sideways range is that
// of the widest line seen so far that is still in the list.
#pragma once

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <deque>
#include <map>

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
  void changeEvent(QEvent* event) override;

 private:
  int LineHeight() const;
  int VisibleRows() const;
  void UpdateScrollRange();
  /// Measures the lines in view that are not measured yet and sets the
  /// sideways range from the widest measured line.
  void MeasureLinesInView();
  /// The widest measured line's width in pixels, text margins included.
  int ContentWidth() const;
  /// Shows the changes now when the last repaint is long enough ago, else soon.
  void ScheduleRepaint();
  /// Brings scroll bars, scroll position and picture up to date.
  void Flush();

  std::deque<QString> lines_;
  /// Each line's width in pixels, kUnmeasured until it has been in view.
  std::deque<int> widths_;
  /// How many measured lines have each width: the last key is the widest.
  std::map<int, int> widthCounts_;
  int current_ = -1;
  QElapsedTimer sinceRepaint_;
  QTimer repaintTimer_;
};

/// The width of a line not yet measured.
constexpr int kUnmeasured = -1;

/// Least time between two repaints of a message list.
constexpr int kRepaintIntervalMs = 40;
