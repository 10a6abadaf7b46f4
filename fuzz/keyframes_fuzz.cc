// The keyframe reader on any text: it gives keyframes or one error line,
// never both and never neither; and keyframes it reads write to a text that
// reads back to the very same doubles.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/video/keyframes.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameKeyframe(const Keyframe& a, const Keyframe& b) {
  if (!SameBits(a.seconds, b.seconds)) return false;
  for (int i = 0; i < 12; ++i)
    if (!SameBits(a.set.a[i], b.set.a[i])) return false;
  return SameBits(a.view.left, b.view.left) && SameBits(a.view.right, b.view.right) &&
         SameBits(a.view.top, b.view.top) && SameBits(a.view.bottom, b.view.bottom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto [keyframes, error] = ParseKeyframes(text, "fuzz");
  if (keyframes.empty() == error.empty()) abort();
  if (error.find('\n') != std::string::npos) abort();
  if (keyframes.empty()) return 0;
  const auto [again, againError] = ParseKeyframes(KeyframesText(keyframes), "written");
  if (!againError.empty() || again.size() != keyframes.size()) abort();
  for (size_t i = 0; i < keyframes.size(); ++i)
    if (!SameKeyframe(keyframes[i], again[i])) abort();
  return 0;
}
