#include "console/video/cycle_run.h"

#include "engine/colour/chosen_palette.h"
#include "engine/video/cycle_render.h"
#include "engine/video/video_frames.h"

VideoFrameRender PlannedFrames(const EngineSettings& s, const VideoPlan& plan, const MessageSink& messages) {
  const PictureText look = VideoLook(s);
  const Palette palette = ChosenPalette(s, messages);
  const RenderMachine machine = RenderMachine::Of(s);
  if (!plan.cycle) return ColouredVideoFrames(look, palette, machine);
  // Every frame of a cycle shows the same map and view: the one render is
  // recoloured at the offset the plan's frame source gives frame k.
  const FrameRender recoloured = CyclingFrames(look, palette, machine, *plan.cycle, plan.first);
  return [recoloured](const VideoFrame& frame, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel) {
    return recoloured(frame.frame, rgb, cancel);
  };
}
