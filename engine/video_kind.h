// The kinds of video ombrith writes, named by a file's extension: kept apart
// from the encoder so that the options can check a name without FFmpeg.
#pragma once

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
