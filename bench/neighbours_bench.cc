// drovik's neighbours window: the time from opening it until all 32
// pictures (the 24 maps one letter from the centre and the first eight
// mutations) are rendered at 160 x 120, ranked and shown, for four finds at
// the viewer benchmark's wide view and at a closer one, where more points
// stay longer. The window is made, shown, filled, painted
// and closed in each iteration. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QEventLoop>

#include "engine/map/letter_code.h"
#include "windowed/picture_windows/neighbours_window.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/widgets/prompts.h"

namespace {

const char* const kSets[] = {"UIESNULXLARA", "PILLSOYJAJTB", "KJNXBNCBWHEQ", "EVXFOXJHWWNR"};
/// The viewer benchmark's view, and the guide's view of UIESNULXLARA.
const PictureFrame kViews[] = {{-5, 5, 5, -5, 1280, 960}, {-1.5, 2.5, 1, -2, 1280, 960}};

/// Waits until every map of window's centre is shown.
void WaitAllShown(NeighboursWindow& window) {
  QEventLoop loop;
  QObject::connect(&window, &NeighboursWindow::ThumbnailShown, &loop, [&] {
    if (window.Pending() == 0) loop.quit();
  });
  if (window.Pending() > 0) loop.exec();
}

void OpenToAllShown(benchmark::State& state) {
  PictureText view;
  view.set = DecodeLetters(kSets[state.range(0)], 12);
  view.frame = kViews[state.range(1)];
  DialogPrompts prompts;  // never asked: the benchmark opens no viewer
  int shown = 0;
  for (auto _ : state) {
    NeighboursWindow window(view, ViewerWindow::MapOpener(PictureWindowParts{prompts}));
    window.show();
    WaitAllShown(window);
    window.repaint();
    shown = window.Count();
  }
  state.SetLabel(std::string(kSets[state.range(0)]) + ", " + std::to_string(shown) + " maps, " +
                 (state.range(1) == 0 ? "wide view" : "close view"));
}
BENCHMARK(OpenToAllShown)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
