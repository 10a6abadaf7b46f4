#include "engine/video/video_kind.h"

#include <algorithm>
#include <cctype>

namespace {

std::string LowerExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::optional<VideoKind> VideoKindOfName(const std::string& name) {
  const std::string extension = LowerExtension(name);
  if (extension == ".mp4") return VideoKind::kMp4H264;
  if (extension == ".webm") return VideoKind::kWebmVp9;
  return std::nullopt;
}

// Why these settings:
// - x264's preset is its fastest. Fractal detail is close to noise, which the
//   slower presets spend many times the time on for a file a little smaller
//   (640x360, 300 frames: medium 28 s, superfast 3.5 s, ultrafast 1.3 s and a
//   third larger, its frames as close to the pictures), and the encoder must
//   keep up with the renderer on the same cores.
// - VP9 runs at its fastest speed: at 640x360 a third of the time of "good" at
//   speed 4 for a file of the same size and closeness. Constant quality: the
//   level alone ("crf" with no bit rate aimed at, "b=0").
// - web: the rate factors at which a difference is hard to see on smooth
//   pictures. Colour at half the width and height (4:2:0), which every player
//   and browser decodes, blurs a picture whose neighbouring pixels have
//   unrelated colours: the speckle of chaotic regions.
// - high: colour at every pixel (4:4:4: H.264's High 4:4:4 Predictive profile,
//   VP9's profile 1) and lower rate factors. The first frame of the guide's
//   video, unsmoothed (UIESNULXLARA /B-1.5,2.5,1,-2 /X320,240), against its
//   render: web 14.2 dB in either kind; high 44.6 dB in MP4 (CRF 12: 2.4
//   times web's bytes) and 46.5 dB in WebM (CRF 18); lossless exact, 4.4 and
//   4.3 times web's bytes.
// - lossless: the frames in RGB, decoded bit for bit: x264's RGB encoder at
//   quantiser 0 in MP4, VP9's lossless mode on planar RGB in WebM. Both keep
//   the file's container and codec, so --frames parts still join without
//   encoding again and any FFmpeg-based player shows them; FFV1 would need a
//   Matroska file of its own. VP9's lossless mode goes through libvpx's
//   "good" path: its realtime path, on two threads or more, corrupted the
//   heap on some frames with the libvpx of Debian 12 (1.12: a 640x360 zoom of
//   UIESNULXLARA, in ffmpeg's own command line too).
const std::array<VideoQualityRow, 3> kVideoQualities = {{
    {VideoQuality::kWeb,
     "web",
     {"libx264", "yuv420p", "crf=18:preset=ultrafast"},
     {"libvpx-vp9", "yuv420p", "crf=24:b=0:row-mt=1:deadline=realtime:cpu-used=8"},
     "the default; plays everywhere; 4:2:0 blurs speckle",
     true},
    {VideoQuality::kHigh,
     "high",
     {"libx264", "yuv444p", "crf=12:preset=ultrafast"},
     {"libvpx-vp9", "yuv444p", "crf=18:b=0:row-mt=1:deadline=realtime:cpu-used=8"},
     "4:4:4 colour keeps speckle; plays in VLC, mpv, ffplay",
     false},
    {VideoQuality::kLossless,
     "lossless",
     {"libx264rgb", "rgb24", "qp=0:preset=ultrafast"},
     {"libvpx-vp9", "gbrp", "lossless=1:row-mt=1:deadline=good:cpu-used=8"},
     "each frame the exact render (RGB); large files",
     false},
}};

const VideoQualityRow& VideoQualityRowOf(VideoQuality quality) {
  for (const VideoQualityRow& row : kVideoQualities) {
    if (row.quality == quality) return row;
  }
  return kVideoQualities.front();
}

const VideoCodec& VideoCodecOf(VideoQuality quality, VideoKind kind) {
  const VideoQualityRow& row = VideoQualityRowOf(quality);
  return kind == VideoKind::kMp4H264 ? row.mp4 : row.webm;
}

std::optional<VideoQuality> VideoQualityOfName(const std::string& name) {
  for (const VideoQualityRow& row : kVideoQualities) {
    if (name == row.name) return row.quality;
  }
  return std::nullopt;
}

std::string VideoQualityNames() {
  std::string names;
  for (const VideoQualityRow& row : kVideoQualities) {
    if (!names.empty()) names += '|';
    names += row.name;
  }
  return names;
}
