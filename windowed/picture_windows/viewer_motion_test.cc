// The viewer's held zoom and orbits as the user drives them: a button held
// still zooms about the pointer at a steady rate by the clock (a test clock
// here, moved on by hand), steered by the pointer, drawn coarse and then
// exact, one step back; Ctrl+click draws the orbit of the pixel's point,
// which follows Ctrl and goes with Escape or a plain click.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>

#include <cmath>

#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/map/orbit.h"
#include "engine/map/picture_rows.h"
#include "windowed/app/windowed_app.h"
#include "windowed/picture_windows/orbit_drawing.h"
#include "windowed/picture_windows/render_worker.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/pictures/held_zoom.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/test_support/viewer_test_support.h"

namespace {

const QSize kCanvas(320, 240);
using Moment = ViewHistory::Moment;

/// The escape counts the engine renders of set over frame, top row first.
std::vector<uint8_t> EngineCounts(const CoefficientSet& set, const PictureFrame& frame) {
  std::vector<uint8_t> counts;
  RenderToMemory(set, frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kEscapeCounts, counts);
  return counts;
}

/// A viewer of code with its views kCanvas pixels, first view drawn, on a
/// clock the test moves.
struct OpenViewer {
  explicit OpenViewer(const char* code) : viewer(TestMap(code), TestPictureParts()) {
    viewer.SetClock([this] { return now; });
    viewer.show();
    viewer.ResizeCanvas(kCanvas);
  }
  bool Ready() const {
    return viewer.CanvasSize() == kCanvas && Showing(viewer, viewer.Frame()) &&
           viewer.Shown()->frame.width == kCanvas.width();
  }
  QWidget* Canvas() { return viewer.Canvas(); }
  /// Moves the clock on and lets the viewer step its motion.
  void Pass(Moment time) {
    now += time;
    viewer.StepMotion();
  }
  void Move(const QPointF& to, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent move(QEvent::MouseMove, to, Canvas()->mapToGlobal(to), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(Canvas(), &move);
  }
  void Press(Qt::MouseButton button, const QPointF& at, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent press(QEvent::MouseButtonPress, at, Canvas()->mapToGlobal(at), button, button, modifiers);
    QApplication::sendEvent(Canvas(), &press);
  }
  void Release(Qt::MouseButton button, const QPointF& at) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, Canvas()->mapToGlobal(at), button, Qt::NoButton, {});
    QApplication::sendEvent(Canvas(), &release);
  }
  Moment now{100000};
  ViewerWindow viewer;
};

class ViewerMotionTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CancelPendingActions(); }

  void HeldButtonZoomsAboutThePointerAtItsRate_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPointF>("pointer");
    QTest::addColumn<QPointF>("steeredTo");  // halfway through; null: not moved
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<double>("factor");  // of the scale, after the steps
    const QPointF still;
    QTest::newRow("left, centre, 1 s")
        << int(Qt::LeftButton) << false << QPointF(160, 120) << still << 15 << 2.0;
    QTest::newRow("left, a corner, slow frames")
        << int(Qt::LeftButton) << false << QPointF(2.5, 237.75) << still << 97 << 2.0;
    QTest::newRow("left with Shift") << int(Qt::LeftButton) << true << QPointF(250, 40) << still << 15 << 8.0;
    QTest::newRow("right, out") << int(Qt::RightButton) << false << QPointF(100, 200) << still << 15 << 0.5;
    QTest::newRow("right with Shift, out")
        << int(Qt::RightButton) << true << QPointF(319, 0) << still << 40 << 1 / 8.0;
    QTest::newRow("left, steered") << int(Qt::LeftButton) << false << QPointF(60, 60) << QPointF(280.5, 190)
                                   << 15 << 2.0;
  }

  void HeldButtonZoomsAboutThePointerAtItsRate() {
    QFETCH(int, button);
    QFETCH(bool, shift);
    QFETCH(QPointF, pointer);
    QFETCH(QPointF, steeredTo);
    QFETCH(int, stepMs);
    QFETCH(double, factor);
    OpenViewer open("PILLSOYJAJTB");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame first = open.viewer.Frame();
    const Qt::MouseButton pressed = Qt::MouseButton(button);
    open.Press(pressed, pointer, shift ? Qt::ShiftModifier : Qt::NoModifier);
    // Held still, nothing moves until the hold time is over.
    open.Pass(HeldZoom::kHoldTime - Moment(1));
    QVERIFY(!open.viewer.Moving());
    QVERIFY(SameFrame(open.viewer.Frame(), first));
    open.Pass(Moment(1));
    QVERIFY(open.viewer.Moving());
    // One second of steps (a last shorter one to make it whole); the map
    // point under the pointer stays under it, within a pixel of each view.
    PlanePoint fixed = PointAt(open.viewer.Frame(), pointer.x(), pointer.y());
    Moment passed{0};
    while (passed < Moment(1000)) {
      const Moment step = std::min(Moment(stepMs), Moment(1000) - passed);
      if (!steeredTo.isNull() && passed >= Moment(500) && pointer != steeredTo) {
        pointer = steeredTo;
        open.Move(pointer, pressed);
        fixed = PointAt(open.viewer.Frame(), pointer.x(), pointer.y());
      }
      open.Pass(step);
      passed += step;
      const PictureFrame frame = open.viewer.Frame();
      const View view = View::Of(frame);
      const PlanePoint now = PointAt(frame, pointer.x(), pointer.y());
      QVERIFY2(std::fabs(now.x - fixed.x) * view.xscale < 1 && std::fabs(now.y - fixed.y) * view.yscale < 1,
               qPrintable(QStringLiteral("at %1 ms").arg(passed.count())));
    }
    const double scaled = View::Of(open.viewer.Frame()).xscale / View::Of(first).xscale;
    QVERIFY2(std::fabs(scaled / factor - 1) < 1e-9, qPrintable(QString::number(scaled)));
    QCOMPARE(open.viewer.Frame().width, first.width);
    open.Release(pressed, pointer);
    QVERIFY(!open.viewer.Moving());
    const PictureFrame last = open.viewer.Frame();
    open.Pass(Moment(1000));  // let go, nothing moves
    QVERIFY(SameFrame(open.viewer.Frame(), last));
  }

  void HeldZoomDrawsCoarseFramesThenTheExactPictureAndIsOneStepBack() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame first = open.viewer.Frame();
    // A wheel step before, its own step back.
    open.viewer.ZoomAt(QPointF(100, 100), kWheelZoom);
    const PictureFrame wheeled = open.viewer.Frame();
    const QPointF pointer(200, 90);
    open.Press(Qt::LeftButton, pointer);
    open.Pass(HeldZoom::kHoldTime);
    // While it zooms, the frames shown are coarse renders of views it
    // passed through: the engine's counts of the coarsened view.
    open.Pass(Moment(100));
    QTRY_VERIFY_WITH_TIMEOUT(open.viewer.Shown()->step > 1, kLongWait);
    const auto coarse = open.viewer.Shown();
    QCOMPARE(coarse->frame.width, (kCanvas.width() + coarse->step - 1) / coarse->step);
    QVERIFY(coarse->counts == EngineCounts(coarse->set, coarse->frame));
    for (int step = 0; step < 20; ++step) open.Pass(Moment(20));
    open.Release(Qt::LeftButton, pointer);
    const PictureFrame zoomed = open.viewer.Frame();
    QVERIFY(View::Of(zoomed).xscale > View::Of(wheeled).xscale * 1.3);  // half a second at 2 a second
    // Let go, the exact picture follows: the engine's render of the view.
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, open.viewer.Frame()), kLongWait);
    QCOMPARE(open.viewer.Shown()->step, 1);
    QCOMPARE(open.viewer.ShownImage(),
             EngineImage(TestMap("UIESNULXLARA").set, open.viewer.Frame(), open.viewer.CurrentPalette()));
    // The whole held zoom is one step back, the wheel step another (each
    // fitted to the canvas, whose height the bounds line may have changed).
    const auto fitted = [&open](const PictureFrame& frame) {
      return Resized(frame, open.viewer.CanvasSize().width(), open.viewer.CanvasSize().height());
    };
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), fitted(wheeled)));
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), fitted(first)));
    // Home, after another held zoom, is the picture's own view.
    open.Press(Qt::RightButton, pointer);
    open.Pass(HeldZoom::kHoldTime);
    open.Pass(Moment(300));
    open.Release(Qt::RightButton, pointer);
    QVERIFY(View::Of(open.viewer.Frame()).xscale < View::Of(first).xscale);
    open.viewer.Home();
    const QSize canvas = open.viewer.CanvasSize();
    QVERIFY(SameFrame(open.viewer.Frame(),
                      Resized(TestMap("UIESNULXLARA").frame, canvas.width(), canvas.height())));
  }

  void ALeftPressMovedBeforeTheHoldTimeIsARectangleNotAZoom() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame first = open.viewer.Frame();
    const View view = View::Of(first);
    open.Press(Qt::LeftButton, QPointF(40, 30));
    open.Move(QPointF(40 + kSmallestZoomDrag, 30), Qt::LeftButton);
    open.Pass(HeldZoom::kHoldTime * 4);
    QVERIFY(!open.viewer.Moving());
    QVERIFY(SameFrame(open.viewer.Frame(), first));
    open.Release(Qt::LeftButton, QPointF(120, 90));
    QVERIFY(SameFrame(open.viewer.Frame(), PictureFrame{view.X(40), view.X(120), view.Y(30), view.Y(90),
                                                        kCanvas.width(), kCanvas.height()}));
    // Moved less than that, a hold still zooms.
    open.Press(Qt::LeftButton, QPointF(100, 100));
    open.Move(QPointF(100 + kSmallestZoomDrag - 1, 100 - kSmallestZoomDrag + 1), Qt::LeftButton);
    open.Pass(HeldZoom::kHoldTime);
    QVERIFY(open.viewer.Moving());
    open.Release(Qt::LeftButton, QPointF(107, 93));
  }

  void AHeldZoomWhoseReleaseIsLostEndsAtTheNextPressOrWhenHidden() {
    OpenViewer open("PILLSOYJAJTB");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const QPointF pointer(120, 80);
    open.Press(Qt::LeftButton, pointer);
    open.Pass(HeldZoom::kHoldTime);
    QVERIFY(open.viewer.Moving());
    // The release went elsewhere; the same button pressed again starts
    // afresh, and its hold zooms again.
    open.Press(Qt::LeftButton, pointer);
    QVERIFY(!open.viewer.Moving());
    const PictureFrame stopped = open.viewer.Frame();
    open.Pass(Moment(100));
    QVERIFY(SameFrame(open.viewer.Frame(), stopped));
    open.Pass(HeldZoom::kHoldTime);
    QVERIFY(open.viewer.Moving());
    // A window hidden mid-zoom stops it.
    open.viewer.hide();
    QVERIFY(!open.viewer.Moving());
  }

  void CoarseRenderIsTheEnginesRenderOfTheCoarsenedView() {
    RenderWorker worker;
    QSignalSpy rendered(&worker, &RenderWorker::Rendered);
    const CoefficientSet set = TestMap("KJNXBNCBWHEQ").set;
    const PictureFrame frame{-1.5, 2.5, 1, -2, 203, 151};
    worker.Request(set, frame, 4);
    QVERIFY(rendered.wait(kLongWait));
    const auto view = rendered.first().first().value<std::shared_ptr<const RenderedView>>();
    QCOMPARE(view->step, 4);
    QVERIFY(SameFrame(view->frame, Coarsened(frame, 4)));
    QVERIFY(view->counts == EngineCounts(set, Coarsened(frame, 4)));
    QCOMPARE(view->distances.size(), view->counts.size());
  }

  void CtrlClickDrawsTheOrbitOfThePixelsPoint() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame frame = open.viewer.Frame();
    const View view = View::Of(frame);
    const CoefficientSet set = TestMap("UIESNULXLARA").set;
    // A pixel that escapes after some steps and, if the view has one, one
    // that never does.
    const std::vector<uint8_t>& counts = open.viewer.Shown()->counts;
    std::vector<QPoint> pixels;
    for (const auto wanted : {+[](int count) { return count > 3 && count < kStepCap; },
                              +[](int count) { return count == kStepCap; }}) {
      for (size_t i = 0; i < counts.size(); i += 7) {
        if (wanted(counts[i])) {
          pixels.push_back(QPoint(int(i % kCanvas.width()), int(i / kCanvas.width())));
          break;
        }
      }
    }
    QVERIFY(!pixels.empty());
    for (const QPoint pixel : pixels) {
      // Anywhere in the pixel is its top-left corner's point.
      open.Press(Qt::LeftButton, QPointF(pixel) + QPointF(0.7, 0.4), Qt::ControlModifier);
      open.Release(Qt::LeftButton, QPointF(pixel) + QPointF(0.7, 0.4));
      QVERIFY(open.viewer.ShownOrbit().has_value());
      const PlanePoint start{view.X(pixel.x()), view.Y(pixel.y())};
      QCOMPARE(open.viewer.OrbitStart(), start);
      const Orbit expected = OrbitOf(set, start.x, start.y);
      QVERIFY(open.viewer.ShownOrbit()->points == expected.points);
      // The polyline drawn goes through the start and each step, where the
      // view places them.
      const QPolygonF path = open.viewer.OrbitPathShown();
      QCOMPARE(path.size(), qsizetype(expected.points.size()) + 1);
      for (qsizetype i = 0; i < path.size(); ++i) {
        const PlanePoint want = i == 0 ? start : expected.points[size_t(i - 1)];
        const PlanePoint drawn = PointAt(frame, path[i].x(), path[i].y());
        QVERIFY(std::fabs(drawn.x - want.x) <= 1e-9 * (1 + std::fabs(want.x)));
        QVERIFY(std::fabs(drawn.y - want.y) <= 1e-9 * (1 + std::fabs(want.y)));
      }
      // The count is the pixel's, as rendered.
      const int count = counts[size_t(pixel.y()) * kCanvas.width() + pixel.x()];
      QCOMPARE(expected.count, count);
      const QString said = open.viewer.OrbitLabel()->text();
      QVERIFY(open.viewer.OrbitLabel()->isVisible());
      if (count < kStepCap) {
        QCOMPARE(said, QStringLiteral("orbit: %1 steps").arg(count));
      } else {
        QCOMPARE(said, QStringLiteral("orbit: does not escape in %1 steps").arg(kStepCap));
      }
    }
    // A plain click takes it away; nothing is zoomed.
    open.Press(Qt::LeftButton, QPointF(30, 30));
    open.Release(Qt::LeftButton, QPointF(31, 30));
    QVERIFY(!open.viewer.ShownOrbit().has_value());
    QVERIFY(!open.viewer.OrbitLabel()->isVisible());
    QVERIFY(SameFrame(open.viewer.Frame(), frame));
  }

  void TheOrbitFollowsCtrlAndGoesWithEscape() {
    OpenViewer open("PILLSOYJAJTB");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const View view = View::Of(open.viewer.Frame());
    const CoefficientSet set = TestMap("PILLSOYJAJTB").set;
    // Ctrl held, a move alone shows nothing until an orbit is shown.
    open.Move(QPointF(10, 10), Qt::NoButton, Qt::ControlModifier);
    QVERIFY(!open.viewer.ShownOrbit().has_value());
    open.Press(Qt::LeftButton, QPointF(150, 100), Qt::ControlModifier);
    open.Release(Qt::LeftButton, QPointF(150, 100));
    // Ctrl held, with the button up, the orbit follows the pointer.
    open.Move(QPointF(77, 201), Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(open.viewer.OrbitStart(), (PlanePoint{view.X(77), view.Y(201)}));
    const Orbit there = OrbitOf(set, view.X(77), view.Y(201));
    QVERIFY(open.viewer.ShownOrbit()->points == there.points);
    QCOMPARE(open.viewer.OrbitLabel()->text(), OrbitSummary(open.viewer.OrbitStart(), there));
    // Without Ctrl it stays where it is.
    open.Move(QPointF(300, 20), Qt::NoButton);
    QCOMPARE(open.viewer.OrbitStart(), (PlanePoint{view.X(77), view.Y(201)}));
    // Escape takes it away.
    QVERIFY(QTest::qWaitForWindowActive(&open.viewer));
    QTest::keyClick(open.Canvas(), Qt::Key_Escape);
    QVERIFY(!open.viewer.ShownOrbit().has_value());
    QVERIFY(!open.viewer.OrbitLabel()->isVisible());
  }

  void TheOrbitToolMakesAPlainClickShowTheOrbit() {
    OpenViewer open("KJNXBNCBWHEQ");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const View view = View::Of(open.viewer.Frame());
    QAction* tool = open.viewer.OrbitAction();
    QVERIFY(tool->isCheckable() && tool->isEnabled());
    bool inViewMenu = false;
    for (QAction* menu : open.viewer.menuBar()->actions()) {
      if (menu->text() == QStringLiteral("&View")) inViewMenu = menu->menu()->actions().contains(tool);
    }
    QVERIFY(inViewMenu);
    tool->setChecked(true);
    open.Press(Qt::LeftButton, QPointF(40, 50));
    // Dragged with the button held, the orbit follows; no rectangle zooms.
    const PictureFrame frame = open.viewer.Frame();
    open.Move(QPointF(90, 60), Qt::LeftButton);
    open.Release(Qt::LeftButton, QPointF(90, 60));
    QVERIFY(SameFrame(open.viewer.Frame(), frame));
    QCOMPARE(open.viewer.OrbitStart(), (PlanePoint{view.X(90), view.Y(60)}));
    tool->setChecked(false);
    open.Press(Qt::LeftButton, QPointF(90, 60));
    open.Release(Qt::LeftButton, QPointF(90, 60));
    QVERIFY(!open.viewer.ShownOrbit().has_value());
  }

  void SegmentsAreClippedToTheBoundKeepingTheirDirection() {
    const QRectF bound(-100, -100, 500, 400);
    struct Case {
      QPointF a, b;
      bool seen;
    } cases[] = {
        {{10, 10}, {50, 60}, true},          // inside: as it was
        {{10, 10}, {1e12, 5e11}, true},      // far off: cut at the edge
        {{-1e15, 3}, {1e15, 5}, true},       // across the whole bound
        {{-1e9, -1e9}, {-2e9, 1e9}, false},  // wholly outside
        {{10, 10}, {qQNaN(), 4}, false},    {{10, 10}, {qInf(), 4}, false},
    };
    for (const Case& c : cases) {
      QPointF a = c.a, b = c.b;
      QCOMPARE(ClipSegment(a, b, bound), c.seen);
      if (!c.seen) continue;
      for (const QPointF& end : {a, b}) {
        QVERIFY(end.x() >= bound.left() - 1e-6 && end.x() <= bound.right() + 1e-6);
        QVERIFY(end.y() >= bound.top() - 1e-6 && end.y() <= bound.bottom() + 1e-6);
      }
      // Still on the line from c.a to c.b, in the same direction.
      const double dx = c.b.x() - c.a.x(), dy = c.b.y() - c.a.y();
      const double cross = (b.x() - a.x()) * dy - (b.y() - a.y()) * dx;
      QVERIFY(std::fabs(cross) <=
              1e-9 * std::hypot(dx, dy) * std::hypot(b.x() - a.x(), b.y() - a.y()) + 1e-9);
      QVERIFY((b.x() - a.x()) * dx + (b.y() - a.y()) * dy >= 0);
    }
  }
};

}  // namespace

DROVIK_GUI_TEST_MAIN(ViewerMotionTest)
#include "viewer_motion_test.moc"
