// The status window's line list: lines at the end, the first dropped, the
// selected line kept in view, long lines scrolled sideways.
#include "windowed/run/message_list.h"

#include <QImage>
#include <QScrollBar>

#include "windowed/app/windowed_app.h"
#include "windowed/test_support/gui_test_support.h"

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

  void LongLineCanBeScrolledIntoView() {
    MessageList list;
    list.resize(300, 120);
    list.show();
    QScrollBar* across = list.horizontalScrollBar();
    const QString longLine = "A" + QString(300, ' ') + "Z";
    for (int i = 0; i < 30; ++i) list.Add(QString::number(i));
    list.Add(longLine);
    list.Add("last");
    list.SetCurrentRow(list.Count() - 1);  // brings the long line into view
    QTRY_VERIFY(across->maximum() > 0);
    QVERIFY(list.horizontalScrollBar()->isVisible());

    // The long line's row, as painted; "Z" lies at its right end.
    const int height = list.fontMetrics().height();
    const int row = list.Count() - 2 - list.verticalScrollBar()->value();
    const int right = list.viewport()->width();
    const QRect strip(right - 3 * list.fontMetrics().averageCharWidth(), row * height,
                      3 * list.fontMetrics().averageCharWidth(), height);
    auto inkAtTheRightEnd = [&] {
      const QImage picture = list.viewport()->grab().toImage();
      const QRgb paper = picture.pixel(strip.left(), strip.top());
      for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
          if (picture.pixel(x, y) != paper) return true;
      return false;
    };
    QVERIFY(!inkAtTheRightEnd());
    across->setValue(across->maximum());
    QVERIFY(inkAtTheRightEnd());
    const int end = across->value();
    QTest::keyClick(&list, Qt::Key_Left);
    QVERIFY(across->value() < end);

    // Out of view the line still sets the range; gone, it no longer does.
    QTest::keyClick(&list, Qt::Key_Home);
    QVERIFY(across->maximum() > 0);
    list.Delete(list.Count() - 2);
    QTRY_COMPARE(across->maximum(), 0);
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
