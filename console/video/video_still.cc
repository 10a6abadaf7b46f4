#include "console/video/video_still.h"

#include <cerrno>
#include <cstdio>

#include "engine/colour/chosen_palette.h"
#include "engine/files/picture_file.h"
#include "engine/finds/renderer.h"
#include "engine/picture/png_picture.h"

int WriteStill(const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
               const std::string& software) {
  MessageSink messages;
  messages.screenLevel = kNormal;
  messages.screen = [](const char* text) { fputs(text, stderr); };
  const int64_t k = *request.still;
  const VideoFrame frame = PlanFrameSource(plan, s, request.ease)(k);
  // The frame's own settings, so that its texts are a picture's of that map
  // and view at the video's colours: what --from reads back.
  EngineSettings at = s;
  at.left = frame.frame.left;
  at.right = frame.frame.right;
  at.top = frame.frame.top;
  at.bottom = frame.frame.bottom;
  if (frame.colouring) at.colouring = *frame.colouring;
  const std::string name = StillName(request.path, k);
  PictureFile out(name.c_str(), messages);
  const Palette palette = ChosenPalette(at, messages);
  PictureText text = PictureTextOf(at, frame.set, PictureOrigin{software, std::nullopt, {}}, palette);
  text.coefficientsText = true;
  if (out.ok()) {
    const bool whole = WritePngPicture(out.stream(), text, palette, RenderMachine::Of(at), [&](int32_t) {
      out.CheckStream();
      return out.ok();
    });
    out.CheckStream();
    if (!whole) out.Fail(EIO);
  }
  if (!out.Finish()) return 1;
  if (s.screenLevel >= kNormal) fprintf(stderr, "ombrith: frame %lld written to %s\n", static_cast<long long>(k), name.c_str());
  return 0;
}
