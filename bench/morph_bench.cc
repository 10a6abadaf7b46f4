// A morph video's frames against a zoom's of the same size, length and rate:
// frames a second of rendering alone (the encoder's share is video_bench's
// to measure). Every frame goes through the same frame source and renderer,
// whatever its coefficients; the figures show that a morph, whose frames
// are maps off the letter grid, renders as fast as a zoom of one map: "one
// map, one view" and "off-grid maps" do the same work, the one on a map
// of the grid, the other each frame on another map just off it.
// Usage: morph_bench [WIDTH HEIGHT SECONDS FPS] (1280 720 10 30)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/colour/chosen_palette.h"
#include "engine/map/letter_code.h"
#include "engine/video/frame_source.h"
#include "engine/video/video_frames.h"
#include "engine/video/zoom_video.h"

namespace {

constexpr const char* kStartCode = "UIESNULXLARA";
constexpr const char* kEndCode = "UIESNULXLBRA";
const ViewBounds kStartView{-1.5, 2.5, 1, -2};
const ViewBounds kEndView{0.6, 1.4, 0.1, -0.5};
constexpr double kNudge = 1e-9;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Renders every frame of source, each thrown away once made; the seconds.
double RenderAll(const FrameSource& source, const EngineSettings& s, int64_t count) {
  MessageSink messages;
  const VideoFrameRender render = ColouredVideoFrames(VideoLook(s), ChosenPalette(s, messages), RenderMachine::Of(s));
  const auto start = std::chrono::steady_clock::now();
  const ZoomVideoResult result =
      MakeVideoFrames(VideoFrames{source, s.width, s.height, 0, count - 1}, render,
                      [](const uint8_t*) { return true; }, {}, {});
  const double seconds = Seconds(start);
  if (result.encoded != count) {
    fprintf(stderr, "morph_bench: %s\n", result.error.c_str());
    exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 5) {
    fprintf(stderr, "usage: morph_bench [WIDTH HEIGHT SECONDS FPS]\n");
    return 2;
  }
  EngineSettings s;
  s.specificCode = kStartCode;
  s.width = argc == 5 ? atoi(argv[1]) : 1280;
  s.height = argc == 5 ? atoi(argv[2]) : 720;
  const double seconds = argc == 5 ? atof(argv[3]) : 10, fps = argc == 5 ? atof(argv[4]) : 30;
  const int64_t count = VideoFrameCount(seconds, fps).value_or(1);
  const ViewBounds aspect{0, static_cast<double>(s.width), static_cast<double>(s.height), 0};
  const ViewBounds start = FitToAspect(kStartView, aspect).view, end = FitToAspect(kEndView, aspect).view;
  const CoefficientSet from = DecodeLetters(kStartCode, 12), to = DecodeLetters(kEndCode, 12);
  // Off the letter grid in every coefficient, by too little to change the
  // picture: the same work as from's frames, each frame a map of its own.
  CoefficientSet nudged = from;
  for (double& a : nudged.a) a += kNudge;

  const struct {
    const char* name;
    FrameSource source;
  } videos[] = {
      {"one map, one view", ZoomFrameSource(from, start, start, s.width, s.height, count, false)},
      {"off-grid maps", MorphFrameSource(MorphPath({{0, from, start}, {seconds, nudged, start}}, false), s.width,
                                         s.height, count, false)},
      {"zoom, one map", ZoomFrameSource(from, start, end, s.width, s.height, count, false)},
      {"morph, one view", MorphFrameSource(MorphPath({{0, from, start}, {seconds, to, start}}, false), s.width,
                                           s.height, count, false)},
      {"morph and zoom", MorphFrameSource(MorphPath({{0, from, start}, {seconds, to, end}}, false), s.width,
                                          s.height, count, false)},
      {"zoom, end map", ZoomFrameSource(to, start, end, s.width, s.height, count, false)},
  };
  printf("%dx%d, %lld frames (%g s at %g fps), rendering alone\n", s.width, s.height,
         static_cast<long long>(count), seconds, fps);
  for (const auto& video : videos) {
    const double took = RenderAll(video.source, s, count);
    printf("  %-18s %8.2f s  %6.1f frames/s\n", video.name, took, static_cast<double>(count) / took);
  }
  return 0;
}
