// The viewer's colours from its kept counts equal the engine's picture of the
// same view, pixel for pixel, in every mode, whatever the speed and offset.
#include "windowed/pictures/recolouring.h"

#include <png.h>

#include <cmath>
#include <cstring>

#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"
#include "engine/picture/png_picture.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

/// A view rendered with what the viewer keeps of it.
struct RenderedCounts {
  PictureFrame frame;
  std::vector<uint8_t> counts;
  std::vector<double> distances;
  // The result points into counts and distances, so it holds only while this object lives and
  // neither vector is resized.
  KeptView Kept() const { return KeptView{frame.width, frame.height, counts.data(), distances.data()}; }
};

// 96 x 72 is 6912 pixels, below kFewestPixelsToShare (65536), so Recolouring handles this view in
// one pass on the calling thread.
PictureText Picture(const Colouring& colouring) {
  PictureText text;
  text.set = DecodeLetters("UIESNULXLARA", 12);
  text.frame = PictureFrame{-1.5, 2.5, 1, -2, 96, 72};
  text.colouring = colouring;
  return text;
}

// Only the set and the frame reach the computation. The colouring in text has no effect on what is
// kept, which is why one rendered view can be coloured in any mode.
RenderedCounts Render(const PictureText& text) {
  RenderedCounts view{text.frame, {}, {}};
  const size_t width = static_cast<size_t>(text.frame.width);
  view.counts.resize(width * text.frame.height);
  view.distances.resize(view.counts.size());
  EXPECT_TRUE(ComputePictureRowsWithDistances(
      text.set, text.frame, RenderMachine{}, RowOrder::kTopFirst,
      [&](int32_t row, const uint8_t* counts, const double* distances) {
        // Each row is placed by its number, so the result does not depend on the order of the
        // calls. A count is one byte, a distance sizeof(double).
        std::memcpy(view.counts.data() + row * width, counts, width);
        std::memcpy(view.distances.data() + row * width, distances, width * sizeof(double));
        return true;
      }));
  return view;
}

/// The pixels of the view coloured by colouring, each row stride pixels
/// apart (what lies past the width is left as it was: zero).
std::vector<Rgb32> Recoloured(const RenderedCounts& view, const Palette& palette, const Colouring& colouring,
                              ptrdiff_t stride) {
  // Zero can mark an untouched pixel because Rgb32Of sets the top byte to 0xff, so no written
  // pixel is ever zero.
  std::vector<Rgb32> pixels(static_cast<size_t>(stride) * view.frame.height);
  // A new Recolouring for each call starts with no kept positions, which makes the result a fair
  // reference for one that is used repeatedly.
  Recolouring(view.Kept()).Colour(palette, colouring, pixels.data(), stride);
  return pixels;
}

/// A PNG's pixels as 0xffRRGGBB, decoded by libpng on its own.
std::vector<Rgb32> DecodedPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // A failed read gives an empty vector, which cannot equal a view's pixels, so the comparison in
  // the test fails.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // The format must be set before PNG_IMAGE_SIZE, which depends on it: three bytes a pixel here.
  // The row stride of 0 given below means rows without padding, so the bytes can be walked in
  // threes.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<Rgb32> pixels;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels.push_back(Rgb32Of(Rgb{rgb[i], rgb[i + 1], rgb[i + 2]}));
  return pixels;
}

class RecolouringTest : public ScratchFolderTest {
 protected:
  /// The engine's picture of text in palette's colours.
  std::vector<Rgb32> EnginePicture(const PictureText& text, const Palette& palette) const {
    const std::string path = folder_ + "/picture.png";
    FILE* out = fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    EXPECT_TRUE(WritePngPicture(out, text, palette, RenderMachine{}, {}));
    // Closing flushes the stream, so the whole picture is in the file before it is decoded.
    fclose(out);
    return DecodedPng(path);
  }
};

TEST_F(RecolouringTest, EveryModeEqualsTheEnginesPicture) {
  const Palette sunset = PaletteOf(*GradientOfName(GradientNames().back()));
  // A null palette stands for the built-in one. Fractional speeds and negative offsets take
  // positions off whole numbers and below zero: in the last case a position of 4 gives 4 x 1.5 -
  // 12.25 = -6.25.
  const struct {
    Colouring colouring;
    const Palette* palette;
  } cases[] = {
      {Colouring{}, nullptr},
      {Colouring{ColourMode::kCycle, 1, 30}, &sunset},
      {Colouring{ColourMode::kCycle, 2.5, 7.25}, nullptr},
      {Colouring{ColourMode::kCycle, 0.3, -41.7}, &sunset},
      {Colouring{ColourMode::kHistogram, 1, 0}, nullptr},
      {Colouring{ColourMode::kHistogram, 1.75, 100.5}, &sunset},
      {Colouring{ColourMode::kSmooth, 1, 0}, nullptr},
      {Colouring{ColourMode::kSmooth, 1.5, -12.25}, &sunset},
  };
  const Palette builtin = BuiltinPalette();
  for (const auto& c : cases) {
    SCOPED_TRACE(ColouringText(c.colouring));
    const Palette& palette = c.palette != nullptr ? *c.palette : builtin;
    const PictureText text = Picture(c.colouring);
    const RenderedCounts view = Render(text);
    EXPECT_EQ(Recoloured(view, palette, c.colouring, view.frame.width), EnginePicture(text, palette));
  }
}

TEST_F(RecolouringTest, RowsGoStrideApartAndNothingPastTheirWidthIsWritten) {
  const Colouring colouring{ColourMode::kSmooth, 1.5, 12.25};
  const PictureText text = Picture(colouring);
  const RenderedCounts view = Render(text);
  const int32_t width = view.frame.width;
  // With a width of 96 the stride is 101: row 0 fills pixels 0 to 95, 96 to 100 must stay zero,
  // and row 1 starts at 101.
  const ptrdiff_t stride = width + 5;
  const std::vector<Rgb32> pixels = Recoloured(view, BuiltinPalette(), colouring, stride);
  std::vector<Rgb32> rows;
  for (int32_t row = 0; row < view.frame.height; ++row) {
    // The gaps are left out here, so the rows can be compared with the engine's picture, which has
    // none.
    rows.insert(rows.end(), pixels.begin() + row * stride, pixels.begin() + row * stride + width);
    for (ptrdiff_t c = width; c < stride; ++c) EXPECT_EQ(pixels[row * stride + c], 0u) << row;
  }
  EXPECT_EQ(rows, EnginePicture(text, BuiltinPalette()));
}

TEST_F(RecolouringTest, OneRecolouringServesEveryModeInTurn) {
  // The positions kept for one mode never leak into another's colours.
  const PictureText text = Picture(Colouring{});
  const RenderedCounts view = Render(text);
  // Keeps pointers into view's vectors, so view has to outlive it.
  Recolouring recolouring(view.Kept());
  const Palette palette = BuiltinPalette();
  std::vector<Rgb32> pixels(view.counts.size());
  // Smooth comes first, so its positions by sample are already kept when the modes by count run.
  // Histogram comes twice, the second time from the count positions found before, with cycle in
  // between.
  for (ColourMode mode :
       {ColourMode::kSmooth, ColourMode::kHistogram, ColourMode::kCycle, ColourMode::kHistogram}) {
    const Colouring colouring{mode, 1, 3.5};
    SCOPED_TRACE(ColouringText(colouring));
    recolouring.Colour(palette, colouring, pixels.data(), view.frame.width);
    EXPECT_EQ(pixels, Recoloured(view, palette, colouring, view.frame.width));
  }
}

}  // namespace
