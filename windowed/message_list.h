// The status window's list of message lines. Lines are only ever added at
// the end, changed at the end and dropped at the front, thousands a second
// during a search, so the list keeps them in a deque and paints only the
// lines in view: each change costs the same however long the list is.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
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
  /// Selects a line and scrolls it into view.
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

  std::deque<QString> lines_;
  int current_ = -1;
};
