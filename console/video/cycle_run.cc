#include "console/video/cycle_run.h"

#include "engine/colour/chosen_palette.h"
#include "engine/video/cycle_render.h"
#include "engine/video/video_frames.h"

FrameRender PlannedFrames(const EngineSettings& s, const VideoPlan& plan, const MessageSink& messages) {
  const PictureText look = VideoLook(s);
  const Palette palette = ChosenPalette(s, messages);
  const RenderMachine machine = RenderMachine::Of(s);
  if (plan.cycle) return CyclingFrames(look, palette, machine, *plan.cycle, plan.first);
  return ColouredFrames(look, palette, machine);
}
