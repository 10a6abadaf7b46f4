// drovik's viewer: the time from a zoom request to the picture shown, for a
// 1280 x 960 view about the default bounds of accepted sets. The zoom is a
// wheel step about the centre; the time runs until the rendered view is
// taken, coloured and painted. Each zoom is taken back untimed, so every
// request renders a view of the same depth. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <cstdlib>

#include "engine/letter_code.h"
#include "windowed/pictures/viewer_window.h"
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

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
