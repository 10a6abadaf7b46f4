// The kinds of video ombrith writes, named by a file's extension, and the
// qualities each is encoded at: kept apart from the encoder so that the
// options, the help and drovik's dialog read them without FFmpeg.
#pragma once

#include <array>
#include <optional>
#include <string>

/// The kinds of video written, chosen by the file name's extension.
enum class VideoKind {
  kMp4H264,  ///< ".mp4": H.264 (libx264), its index at the front for streaming
  kWebmVp9,  ///< ".webm": VP9 (libvpx-vp9)
};

/// The kind a file name asks for by its extension (either case); none for
/// another one.
std::optional<VideoKind> VideoKindOfName(const std::string& name);

/// How closely a video's frames keep the renders.
enum class VideoQuality { kWeb, kHigh, kLossless };

/// How one quality is encoded into one kind of file, in FFmpeg's own names.
struct VideoCodec {
  const char* encoder;  ///< "libx264"
  const char* pixels;   ///< the pixel format the frames are given in: "yuv420p"
  const char* options;  ///< the encoder's options, "name=value:name=value"
};

/// A quality as everything that offers it names it: the command line, the
/// help, drovik's "Make Video..." and the user's guide.
struct VideoQualityRow {
  VideoQuality quality;
  const char* name;  ///< as --quality takes it: "web"
  VideoCodec mp4, webm;
  const char* help;  ///< one short line: what it keeps and where it plays
  /// The colours are kept at half the width and height (4:2:0), so the
  /// width and height must be even.
  bool halvesColour;
};

/// Every quality, the default (web) first.
extern const std::array<VideoQualityRow, 3> kVideoQualities;

/// The row of quality.
const VideoQualityRow& VideoQualityRowOf(VideoQuality quality);
/// The codec of quality for kind.
const VideoCodec& VideoCodecOf(VideoQuality quality, VideoKind kind);
/// The quality named (exactly, as listed); none for another word.
std::optional<VideoQuality> VideoQualityOfName(const std::string& name);
/// The names, "web|high|lossless".
std::string VideoQualityNames();
