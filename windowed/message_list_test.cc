// The status window's line list: lines at the end, the first dropped, the
// selected line kept in view.
#include "windowed/message_list.h"

#include <QScrollBar>

#include "windowed/gui_test_support.h"
#include "windowed/windowed_app.h"

class MessageListTest : public QObject {
  Q_OBJECT

 private slots:
  void SelectedLastLineIsScrolledIntoView() {
    MessageList list;
    list.resize(300, 120);
    list.show();
    for (int i = 0; i < 100; ++i) {
      list.Add(QString::number(i));
      list.SetCurrentRow(list.Count() - 1);
    }
    QCOMPARE(list.Count(), 100);
    QCOMPARE(list.CurrentRow(), 99);
    // The scroll position follows with the next repaint, at most a moment later.
    QTRY_VERIFY(list.verticalScrollBar()->maximum() > 0);
    QTRY_COMPARE(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
    QTest::keyClick(&list, Qt::Key_Home);
    QCOMPARE(list.CurrentRow(), 0);
    QCOMPARE(list.verticalScrollBar()->value(), 0);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.CurrentRow(), 1);
  }

  void DeletingMovesTheSelectionWithItsLine() {
    MessageList list;
    for (const char* line : {"a", "b", "c"}) list.Add(line);
    list.SetCurrentRow(2);
    list.Delete(0);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list.Line(0), QString("b"));
    QCOMPARE(list.CurrentRow(), 1);
    list.Delete(1);
    QCOMPARE(list.CurrentRow(), -1);  // the selected line itself went
    list.Delete(5);                   // outside the list: nothing happens
    QCOMPARE(list.Count(), 1);
    list.SetCurrentRow(7);
    QCOMPARE(list.CurrentRow(), -1);
  }
};

DROVIK_GUI_TEST_MAIN(MessageListTest)
#include "message_list_test.moc"
