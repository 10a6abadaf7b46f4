#include "engine/video_kind.h"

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
