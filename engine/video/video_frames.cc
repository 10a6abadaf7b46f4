/*
 * Makes callbacks that render one video frame into packed RGB bytes. The single-map form wraps the
 * general one, handing it look's own set and no colouring; the general form puts each frame's map,
 * view and colouring into a copy of look and converts the rows as they arrive.
 */
#include "engine/video/video_frames.h"

#include <cstring>

#include "engine/colour/coloured_rows.h"
#include "engine/map/letter_code.h"

FrameRender ColouredFrames(const PictureText& look, const Palette& palette, const RenderMachine& machine) {
  const VideoFrameRender render = ColouredVideoFrames(look, palette, machine);
  return [look, render](const PictureFrame& frame, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel) {
    return render(VideoFrame{look.set, frame, std::nullopt}, rgb, cancel);
  };
}

VideoFrameRender ColouredVideoFrames(const PictureText& look, const Palette& palette, const RenderMachine& machine) {
  return [=](const VideoFrame& shown, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel) {
    // The rows a PNG of this view stores, through the one path every picture
    // takes; a picture of palette indices becomes the colours of its entries,
    // as its PNG palette shows them.
    const PictureFrame& frame = shown.frame;
    // A fresh copy for each call, so one frame's colouring cannot carry over into a later frame
    // that has none.
    PictureText view = look;
    view.set = shown.set;
    view.frame = frame;
    if (shown.colouring) view.colouring = *shown.colouring;
    const bool storedRgb = StoredAsRgb(view);
    const size_t rowBytes = static_cast<size_t>(frame.width) * 3;
    rgb.resize(rowBytes * static_cast<size_t>(frame.height));
    return ComputeColouredRows(view, palette, machine, [&](int32_t row, const uint8_t* pixels) {
      // Checked before each row is written, so a cancelled frame may leave rgb only partly filled.
      if (cancel) return false;
      uint8_t* out = rgb.data() + rowBytes * static_cast<size_t>(row);
      if (storedRgb) {
        memcpy(out, pixels, rowBytes);
        return true;
      }
      for (int32_t x = 0; x < frame.width; ++x) {
        // Entries lie 4 bytes apart: index 2 starts at byte 8, and its bytes 10, 9, 8 are written
        // in that order.
        const uint8_t* entry = &palette[static_cast<size_t>(pixels[x]) * 4];  // blue, green, red
        out[3 * x] = entry[2];
        out[3 * x + 1] = entry[1];
        out[3 * x + 2] = entry[0];
      }
      return true;
    });
  };
}

// The frame stays at its default here, since the renderers above set it for each frame.
PictureText VideoLook(const EngineSettings& s) {
  PictureText look;
  look.set = SpecificSet(s);
  look.smoothing = s.smoothing;
  look.colouring = s.colouring;
  return look;
}
