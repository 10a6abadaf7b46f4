#include "engine/picture/thumbnail.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/colour/smoothing.h"
#include "engine/picture/png_writer.h"

namespace {

/// An RGB PNG without texts, of width x height, pixel (x, y) coloured
/// colourAt(x, y); in a temporary file at its start.
FILE* PictureFile(int32_t width, int32_t height, const std::function<Rgb(int32_t, int32_t)>& colourAt) {
  FILE* file = tmpfile();
  PngWriter png(file, width, height, PngWriter::Pixels::kRgb, Palette{}, {});
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const Rgb c = colourAt(x, y);
      row[x * 3] = c.red, row[x * 3 + 1] = c.green, row[x * 3 + 2] = c.blue;
    }
    png.WriteRow(row.data());
  }
  EXPECT_TRUE(png.Finish());
  fflush(file);
  rewind(file);
  return file;
}

/// The thumbnail's pixels, decoded by libpng on its own.
std::vector<uint8_t> Thumbnail(FILE* picture, int32_t width, int32_t height, int32_t& outWidth,
                               int32_t& outHeight) {
  FILE* out = tmpfile();
  EXPECT_EQ(WriteThumbnail(picture, width, height, out), "");
  fflush(out);
  rewind(out);
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (png_image_begin_read_from_stdio(&image, out)) {
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  }
  fclose(out);
  outWidth = static_cast<int32_t>(image.width);
  outHeight = static_cast<int32_t>(image.height);
  return rgb;
}

TEST(ThumbnailTest, LongerSideWithinTheThumbnailsByTheLeastStep) {
  struct Case {
    int32_t width, height, step, thumbWidth, thumbHeight;
  };
  for (const Case& c : {Case{256, 100, 1, 256, 100}, Case{257, 10, 2, 129, 5}, Case{640, 480, 3, 214, 160},
                        Case{100, 2000, 8, 13, 250}, Case{1, 1, 1, 1, 1}}) {
    const ThumbnailSize size = ThumbnailSizeOf(c.width, c.height);
    EXPECT_EQ(size.step, c.step) << c.width << " x " << c.height;
    EXPECT_EQ(size.width, c.thumbWidth) << c.width << " x " << c.height;
    EXPECT_EQ(size.height, c.thumbHeight) << c.width << " x " << c.height;
    EXPECT_LE(std::max(size.width, size.height), kThumbnailSide);
  }
}

// Black and white columns averaged as light: half the light is sRGB 188,
// where a mean of the numbers would give 128.
TEST(ThumbnailTest, AveragesBlocksInLinearLight) {
  constexpr int32_t kWidth = 512, kHeight = 4;
  FILE* picture = PictureFile(kWidth, kHeight, [](int32_t x, int32_t) {
    const uint8_t v = x % 2 == 0 ? 0 : 255;
    return Rgb{v, v, v};
  });
  int32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = Thumbnail(picture, kWidth, kHeight, width, height);
  fclose(picture);
  ASSERT_EQ(width, 256);
  ASSERT_EQ(height, 2);
  EXPECT_EQ(SrgbOfLinear(0.5), 188);
  for (uint8_t value : rgb) ASSERT_EQ(value, SrgbOfLinear(0.5));
}

// 766 pixels a side in steps of 3: the last column (or row) stands alone in
// the last block, filled out with itself, so the thumbnail's edge is its
// colour; filled with anything else it would come out darker.
TEST(ThumbnailTest, EdgeBlocksFilledOutWithTheEdge) {
  constexpr int32_t kLong = 3 * kThumbnailSide - 2;
  const uint8_t white = 255;
  for (const bool across : {true, false}) {
    const int32_t pictureWidth = across ? kLong : 2, pictureHeight = across ? 2 : kLong;
    FILE* picture = PictureFile(pictureWidth, pictureHeight, [&](int32_t x, int32_t y) {
      const bool edge = (across ? x : y) == kLong - 1;
      return edge ? Rgb{white, white, white} : Rgb{0, 0, 0};
    });
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = Thumbnail(picture, pictureWidth, pictureHeight, width, height);
    fclose(picture);
    ASSERT_EQ(across ? width : height, kThumbnailSide);
    ASSERT_EQ(rgb.size(), static_cast<size_t>(width) * height * 3);
    const size_t last = across ? static_cast<size_t>(width - 1) * 3 : static_cast<size_t>(height - 1) * width * 3;
    EXPECT_EQ(rgb[last], white) << (across ? "across" : "down");
    EXPECT_EQ(rgb[0], 0);
  }
}

TEST(ThumbnailTest, ADamagedPictureSaysWhy) {
  FILE* picture = tmpfile();
  fputs("not a picture", picture);
  rewind(picture);
  FILE* out = tmpfile();
  EXPECT_EQ(WriteThumbnail(picture, 10, 10, out), "is not a PNG file");
  fclose(out);
  fclose(picture);
}

}  // namespace
