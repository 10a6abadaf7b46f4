// A video file made of RGB frames: H.264 in MP4 or VP9 in WebM, each at a
// constant quality (web, high or lossless), through FFmpeg's libraries.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/video/video_kind.h"

/// What every frame of a video is.
struct VideoShape {
  int32_t width = 0, height = 0;  ///< even when the quality halves the colours
  double fps = 30;                ///< frames a second, kLeastVideoFps to kMostVideoFps
  VideoKind kind = VideoKind::kMp4H264;
  VideoQuality quality = VideoQuality::kWeb;
};

/// Writes a video to a stream, a frame at a time. The stream must seek, and
/// be the regular file path names: the MP4 muxer reads the file again by
/// that name to move its index to the front. Memory stays a frame or two
/// and the encoder's look-ahead, whatever the length.
class VideoEncoder {
 public:
  /// Starts the video on out (left open: the caller owns it). Check ok().
  VideoEncoder(FILE* out, const std::string& path, const VideoShape& shape);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  bool ok() const { return error_.empty(); }
  /// What went wrong first ("libx264: ..."); empty while all is well.
  const std::string& error() const { return error_; }

  /// Adds a frame: width x height pixels, 3 bytes each (red, green, blue),
  /// rows from the top. False when the video has failed.
  bool AddFrame(const uint8_t* rgb);
  /// Encodes what the encoder still holds and closes the container. False
  /// when the video has failed; it is then not whole.
  bool Finish();

 private:
  struct Parts;
  bool Fail(const std::string& what, int code);
  /// Sends frame (null: the end) to the encoder and writes every packet it
  /// hands back.
  bool Encode(bool end);

  std::unique_ptr<Parts> parts_;
  VideoShape shape_;
  int64_t frames_ = 0;
  std::string error_;
};
