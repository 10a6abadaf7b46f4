#include "engine/video/cycle_render.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

FrameRender CyclingFrames(const PictureText& look, const Palette& palette, const RenderMachine& machine,
                          const CycleFrames& cycle, int64_t first) {
  // What the calls share: the picture once rendered, and the next frame's
  // number (the writer asks for frames in order, on one thread).
  struct State {
    std::optional<CyclingPicture> picture;
    int64_t next;
  };
  const auto state = std::make_shared<State>(State{std::nullopt, first});
  return [=](const PictureFrame& frame, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel) {
    if (!state->picture) {
      PictureText view = look;
      view.frame = frame;
      state->picture.emplace(view, palette, machine, &cancel);
      if (cancel) return false;
    }
    rgb.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 3);
    state->picture->RgbAt(cycle.OffsetAt(state->next++), rgb.data());
    return !cancel;
  };
}
