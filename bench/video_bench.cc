// A zoom video's time: rendering its frames alone against rendering and
// encoding them together, with the time each side of the pipeline worked.
// Usage: video_bench FROM.png WIDTH HEIGHT SECONDS FPS l,r,t,b OUT.mp4|OUT.webm
// [web|high|lossless]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/picture_source.h"
#include "engine/colour/chosen_palette.h"
#include "engine/video/video_frames.h"
#include "engine/video/zoom_video.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
  // Elapsed real time, not processor time; the steady clock keeps a change of the system's date
  // from bending a measurement.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  // Without the ninth argument the quality is web; a name that matches no quality leaves this
  // empty, which ends in the usage line below.
  const std::optional<VideoQuality> quality = argc == 9 ? VideoQualityOfName(argv[8]) : VideoQuality::kWeb;
  if ((argc != 8 && argc != 9) || !quality) {
    fprintf(stderr, "usage: video_bench FROM.png WIDTH HEIGHT SECONDS FPS l,r,t,b OUT.mp4 [%s]\n",
            VideoQualityNames().c_str());
    return 2;
  }
  EngineSettings s;
  const std::string problem = LoadPictureSettings(argv[1], s);
  if (!problem.empty()) {
    fprintf(stderr, "video_bench: %s: %s\n", argv[1], problem.c_str());
    return 1;
  }
  // Set after the picture's settings are loaded, so the size asked for replaces the picture's own.
  s.width = atoi(argv[2]);
  s.height = atoi(argv[3]);
  const double seconds = atof(argv[4]), fps = atof(argv[5]);
  ViewBounds end;
  if (sscanf(argv[6], "%lf,%lf,%lf,%lf", &end.left, &end.right, &end.top, &end.bottom) != 4) return 2;
  const ViewBounds start{s.left, s.right, s.top, s.bottom};
  // Where no frame count comes back for this length and rate, a single frame is timed.
  const int64_t count = VideoFrameCount(seconds, fps).value_or(1);
  const ZoomFrames frames{start, FitToAspect(end, start).view, s.width, s.height, count, 0, count - 1, false};
  MessageSink messages;
  messages.screenLevel = kNormal;
  // Messages go to standard error, leaving standard output to the figures.
  messages.screen = [](const char* text) { fputs(text, stderr); };
  // Made before the clock starts and shared by both passes, so choosing the palette counts in
  // neither time.
  const FrameRender render = ColouredFrames(VideoLook(s), ChosenPalette(s, messages), RenderMachine::Of(s));

  auto t = std::chrono::steady_clock::now();
  // The sink accepts each frame and drops it, so this pass has no encoding in it.
  const ZoomVideoResult alone = MakeZoomFrames(frames, render, [](const uint8_t*) { return true; }, {}, {});
  const double renderOnly = Seconds(t);
  t = std::chrono::steady_clock::now();
  const ZoomVideoResult whole = WriteZoomVideo(argv[7], fps, *quality, frames, render, {}, {}, messages);
  const double total = Seconds(t);
  // The rates below divide by count, so a pass that fell short would print false ones.
  if (!whole.error.empty() || alone.encoded != count) return 1;
  printf("%dx%d, %lld frames at %g fps (%g s of video)\n", s.width, s.height, static_cast<long long>(count), fps,
         static_cast<double>(count) / fps);
  printf("render only:         %8.2f s  (%.1f frames/s)\n", renderOnly, count / renderOnly);
  // For 100 frames at 25 fps, a total of 8 s against 5 s of rendering prints 12.5 frames/s, 1.60 x
  // render only and 2.00 x real time; above 1, that last figure means slower than playback.
  printf("render and encode:   %8.2f s  (%.1f frames/s, %.2f x render only, %.2f x real time)\n", total,
         count / total, total / renderOnly, total / (count / fps));
  printf("  rendering side worked %.2f s, encoding side %.2f s\n", whole.renderSeconds, whole.encodeSeconds);
  return 0;
}
