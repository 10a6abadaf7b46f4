#include "console/video_frames.h"

#include <cstring>

#include "engine/count_colours.h"
#include "engine/letter_code.h"
#include "engine/picture_rows.h"
#include "engine/png_picture.h"
#include "engine/smoothing.h"

FrameRender ColouredFrames(const EngineSettings& s, const Palette& palette) {
  const CoefficientSet set = DecodeLetters(s.specificCode.c_str(), s.specificCode.size());
  const RenderMachine machine = RenderMachine::Of(s);
  const Colouring colouring = s.colouring;
  const int32_t smoothing = s.smoothing;
  return [=](const PictureFrame& frame, std::vector<uint8_t>& rgb, const std::atomic<bool>& cancel) {
    // The same steps as the PNG writer: the grid (with smoothing, the sample
    // grid), each count's colour over it, then the rows.
    PictureText text;
    text.frame = frame;
    text.smoothing = smoothing;
    const PictureFrame grid = RenderedGrid(text);
    const CountColours colours = CountColoursOf(palette, colouring, CountPositionsOf(colouring, set, grid, machine));
    const size_t rowBytes = static_cast<size_t>(frame.width) * 3;
    rgb.resize(rowBytes * static_cast<size_t>(frame.height));
    if (smoothing == 0) {
      return ComputePictureRows(set, grid, machine, RowOrder::kTopFirst, [&](int32_t row, const uint8_t* counts) {
        if (cancel) return false;
        RgbOfCounts(colours, counts, frame.width, rgb.data() + rowBytes * static_cast<size_t>(row));
        return true;
      });
    }
    SampleAverager averager(frame.width, smoothing, colours.colour);
    return ComputePictureRows(set, grid, machine, RowOrder::kTopFirst, [&](int32_t sampleRow, const uint8_t* counts) {
      if (cancel) return false;
      averager.AddRow(counts);
      if (sampleRow % smoothing == smoothing - 1)
        averager.TakeRow(rgb.data() + rowBytes * static_cast<size_t>(sampleRow / smoothing));
      return true;
    });
  };
}
