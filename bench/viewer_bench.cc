// drovik's viewer: the time from a zoom request to the picture shown, for a
// 1280 x 960 view about the default bounds of accepted sets. The zoom is a
// wheel step about the centre; the time runs until the rendered view is
// taken, coloured and painted. Each zoom is taken back untimed, so every
// request renders a view of the same depth. Then the frames a held zoom
// shows: the left button held at the centre for the hold time and three
// seconds more, counting the canvas's paints (each a new view, drawn from
// the last frame rendered) and the coarse frames rendered and taken, each a
// second. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include "engine/map/letter_code.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/widgets/prompts.h"

namespace {

const char* const kSets[] = {"UIESNULXLARA", "PILLSOYJAJTB", "KJNXBNCBWHEQ", "EVXFOXJHWWNR"};

/// Waits until viewer shows the view asked for last.
void WaitShown(ViewerWindow& viewer) {
  QEventLoop loop;
  QObject::connect(&viewer, &ViewerWindow::ViewShown, &loop, &QEventLoop::quit);
  loop.exec();
}

void ZoomToPictureShown(benchmark::State& state) {
  PictureText text;
  text.set = DecodeLetters(kSets[state.range(0)], 12);
  text.frame = PictureFrame{-5, 5, 5, -5, 1280, 960};
  DialogPrompts prompts;  // never asked: the benchmark saves nothing
  // A viewer of a map, not of a file: no written maps to consult.
  ViewerWindow viewer(text, PictureWindowParts{prompts});
  viewer.show();
  viewer.ResizeCanvas(QSize(1280, 960));
  if (viewer.Shown() == nullptr || viewer.Shown()->frame.width != 1280) WaitShown(viewer);
  const QPointF centre(640, 480);
  for (auto _ : state) {
    viewer.ZoomAt(centre, kWheelZoom);
    WaitShown(viewer);
    viewer.centralWidget()->repaint();
    state.PauseTiming();
    viewer.Back();
    WaitShown(viewer);
    state.ResumeTiming();
  }
  state.SetLabel(kSets[state.range(0)]);
}
BENCHMARK(ZoomToPictureShown)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Counts the paints of a widget while a condition holds.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(std::function<bool()> counting) : counting_(std::move(counting)) {}
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && counting_()) ++paints;
    return false;
  }

 private:
  std::function<bool()> counting_;
};

void HeldZoomFramesShown(benchmark::State& state) {
  PictureText text;
  text.set = DecodeLetters(kSets[state.range(0)], 12);
  text.frame = PictureFrame{-5, 5, 5, -5, 1280, 960};
  DialogPrompts prompts;
  ViewerWindow viewer(text, PictureWindowParts{prompts});
  viewer.show();
  viewer.ResizeCanvas(QSize(1280, 960));
  QWidget* canvas = viewer.Canvas();
  const QPointF centre(640, 480);
  PaintCounter counter([&viewer] { return viewer.Moving(); });
  canvas->installEventFilter(&counter);
  int rendered = 0;
  QObject::connect(&viewer, &ViewerWindow::ViewShown, [&] {
    if (viewer.Moving() && viewer.Shown()->step > 1) ++rendered;
  });
  constexpr int kZoomMs = 3000;
  double paints = 0, renders = 0;
  for (auto _ : state) {
    state.PauseTiming();
    viewer.Home();
    while (viewer.Shown() == nullptr || viewer.Shown()->frame.width != 1280 || viewer.Shown()->step != 1 ||
           viewer.Shown()->frame.left != viewer.Frame().left) {
      WaitShown(viewer);
    }
    counter.paints = 0;
    rendered = 0;
    state.ResumeTiming();
    QMouseEvent press(QEvent::MouseButtonPress, centre, canvas->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &press);
    QEventLoop hold;
    QTimer::singleShot(HeldZoom::kHoldTime.count() + kZoomMs, &hold, &QEventLoop::quit);
    hold.exec();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, canvas->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &release);
    paints += counter.paints;
    renders += rendered;
  }
  const double seconds = kZoomMs / 1000.0 * static_cast<double>(state.iterations());
  state.counters["paints/s"] = paints / seconds;
  state.counters["renders/s"] = renders / seconds;
  state.counters["last step"] = viewer.CoarseStep();
  state.SetLabel(kSets[state.range(0)]);
}
BENCHMARK(HeldZoomFramesShown)->DenseRange(0, 3)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
