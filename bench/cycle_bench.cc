// A colour-cycling video's time against its encoder's alone: the picture
// rendered once, every frame recoloured alone, the same frames encoded from
// memory alone, and the whole video made (render, recolour and encode
// together, as ombrith --cycle makes it).
// Usage: cycle_bench FROM.png WIDTH HEIGHT SECONDS FPS RATE OUT.mp4|OUT.webm [web|high|lossless]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/picture_source.h"
#include "engine/colour/chosen_palette.h"
#include "engine/video/cycle_render.h"
#include "engine/video/video_encoder.h"
#include "engine/video/video_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// Frames held in memory at a time for the encoder alone: a second of
/// video, few enough to fit at 1080p.
constexpr int64_t kBatchFrames = 30;

}  // namespace

int main(int argc, char** argv) {
  const std::optional<VideoQuality> quality = argc == 9 ? VideoQualityOfName(argv[8]) : VideoQuality::kWeb;
  if ((argc != 8 && argc != 9) || !quality) {
    fprintf(stderr, "usage: cycle_bench FROM.png WIDTH HEIGHT SECONDS FPS RATE OUT.mp4 [%s]\n",
            VideoQualityNames().c_str());
    return 2;
  }
  EngineSettings s;
  const std::string problem = LoadPictureSettings(argv[1], s);
  if (!problem.empty()) {
    fprintf(stderr, "cycle_bench: %s: %s\n", argv[1], problem.c_str());
    return 1;
  }
  s.width = atoi(argv[2]);
  s.height = atoi(argv[3]);
  const double seconds = atof(argv[4]), fps = atof(argv[5]), rate = atof(argv[6]);
  const std::string out = argv[7];
  const int64_t count = VideoFrameCount(seconds, fps).value_or(1);
  const CycleFrames cycle{s.colouring.offset, rate, fps, count, 0};
  const PictureFrame frame{s.left, s.right, s.top, s.bottom, s.width, s.height};
  MessageSink messages;
  messages.screenLevel = kNormal;
  messages.screen = [](const char* text) { fputs(text, stderr); };
  PictureText look = VideoLook(s);
  look.frame = frame;
  const Palette palette = ChosenPalette(s, messages);
  const RenderMachine machine = RenderMachine::Of(s);
  const size_t frameBytes = static_cast<size_t>(s.width) * s.height * 3;

  auto t = Clock::now();
  const CyclingPicture picture(look, palette, machine);
  const double renderOnce = Seconds(t);

  std::vector<uint8_t> rgb(frameBytes);
  t = Clock::now();
  for (int64_t k = 0; k < count; ++k) picture.RgbAt(cycle.OffsetAt(k), rgb.data());
  const double recolourOnly = Seconds(t);

  // The encoder alone: the same frames, made a batch at a time untimed, and
  // encoded from memory timed.
  const std::string alonePath = out + ".encoder-alone" + out.substr(out.rfind('.'));
  FILE* file = fopen(alonePath.c_str(), "w+b");
  if (file == nullptr) return 1;
  double encodeOnly = 0;
  {
    const VideoKind kind = VideoKindOfName(out).value_or(VideoKind::kMp4H264);
    VideoEncoder encoder(file, alonePath, VideoShape{s.width, s.height, fps, kind, *quality});
    std::vector<uint8_t> batch(frameBytes * kBatchFrames);
    for (int64_t first = 0; first < count && encoder.ok(); first += kBatchFrames) {
      const int64_t frames = std::min(kBatchFrames, count - first);
      for (int64_t i = 0; i < frames; ++i) picture.RgbAt(cycle.OffsetAt(first + i), batch.data() + i * frameBytes);
      t = Clock::now();
      for (int64_t i = 0; i < frames; ++i) encoder.AddFrame(batch.data() + i * frameBytes);
      encodeOnly += Seconds(t);
    }
    t = Clock::now();
    const bool finished = encoder.Finish();
    encodeOnly += Seconds(t);
    if (!finished) {
      fprintf(stderr, "cycle_bench: %s\n", encoder.error().c_str());
      return 1;
    }
  }
  fclose(file);
  remove(alonePath.c_str());

  const ViewBounds view{s.left, s.right, s.top, s.bottom};
  const ZoomFrames frames{view, view, s.width, s.height, count, 0, count - 1, false};
  t = Clock::now();
  const ZoomVideoResult whole =
      WriteZoomVideo(out, fps, *quality, frames, CyclingFrames(look, palette, machine, cycle, 0), {}, {}, messages);
  const double total = Seconds(t);
  if (!whole.error.empty() || whole.encoded != count) return 1;
  printf("%dx%d, %lld frames at %g fps (%g s of video), %g palette entries a second\n", s.width, s.height,
         static_cast<long long>(count), fps, static_cast<double>(count) / fps, rate);
  printf("render once:          %8.2f s\n", renderOnce);
  printf("recolour only:        %8.2f s  (%.2f ms a frame)\n", recolourOnly, 1000 * recolourOnly / count);
  printf("encoder alone:        %8.2f s  (%.1f frames/s, from memory)\n", encodeOnly, count / encodeOnly);
  printf("whole cycling video:  %8.2f s  (%.2f x the encoder alone, %.2f x real time)\n", total,
         total / encodeOnly, total / (count / fps));
  printf("  rendering side worked %.2f s, encoding side %.2f s\n", whole.renderSeconds, whole.encodeSeconds);
  return 0;
}
