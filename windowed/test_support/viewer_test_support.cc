#include "windowed/test_support/viewer_test_support.h"

#include <vector>

#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "windowed/picture_windows/viewer_window.h"

PictureText TestMap(const char* code) {
  PictureText text;
  text.set = DecodeLetters(code, 12);
  text.frame = PictureFrame{-1.5, 2.5, 1, -2, 640, 480};
  return text;
}

bool SameFrame(const PictureFrame& a, const PictureFrame& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
         a.width == b.width && a.height == b.height;
}

bool Showing(const ViewerWindow& viewer, const PictureFrame& frame) {
  return viewer.Shown() != nullptr && SameFrame(viewer.Shown()->frame, frame);
}

QImage EngineImage(const CoefficientSet& set, const PictureFrame& frame, const Palette& palette) {
  std::vector<uint8_t> indices;
  RenderToMemory(set, frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kPaletteIndices, indices);
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int i = indices[static_cast<size_t>(y) * frame.width + x];
      image.setPixel(x, y, qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]));
    }
  }
  return image;
}
