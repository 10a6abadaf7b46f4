#include "engine/picture/thumbnail.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/colour/smoothing.h"
#include "engine/picture/png_reader.h"
#include "engine/picture/png_writer.h"

namespace {

constexpr int32_t kRgbBytes = 3;

/// Takes the picture's rows one at a time and hands on each thumbnail row
/// as soon as its step rows are in.
class Shrinker {
 public:
  Shrinker(int32_t width, const ThumbnailSize& size, PngWriter& png)
      : width_(width),
        size_(size),
        averager_(size.width, size.step, Palette{}),
        padded_(static_cast<size_t>(size.width) * size.step * kRgbBytes),
        out_(static_cast<size_t>(size.width) * kRgbBytes),
        png_(png) {}

  /// Adds the next row of the picture: width x 3 bytes.
  void AddRow(const uint8_t* rgb) {
    memcpy(padded_.data(), rgb, static_cast<size_t>(width_) * kRgbBytes);
    for (size_t at = static_cast<size_t>(width_) * kRgbBytes; at < padded_.size(); at += kRgbBytes)
      memcpy(padded_.data() + at, rgb + static_cast<size_t>(width_ - 1) * kRgbBytes, kRgbBytes);
    AddPadded();
  }

  /// After the last row: the bottom block filled out with it.
  void Finish() {
    while (rowsInBlock_ != 0) AddPadded();
  }

 private:
  void AddPadded() {
    averager_.AddRgbRow(padded_.data());
    if (++rowsInBlock_ < size_.step) return;
    rowsInBlock_ = 0;
    averager_.TakeRow(out_.data());
    png_.WriteRow(out_.data());
  }

  int32_t width_;
  ThumbnailSize size_;
  SampleAverager averager_;
  std::vector<uint8_t> padded_;  ///< the row, widened to whole blocks
  std::vector<uint8_t> out_;
  PngWriter& png_;
  int32_t rowsInBlock_ = 0;
};

}  // namespace

ThumbnailSize ThumbnailSizeOf(int32_t width, int32_t height, int32_t side) {
  const int32_t longer = std::max(width, height);
  ThumbnailSize size;
  size.step = std::max<int32_t>(1, (longer + side - 1) / side);
  size.width = (width + size.step - 1) / size.step;
  size.height = (height + size.step - 1) / size.step;
  return size;
}

std::string WriteThumbnail(FILE* in, int32_t width, int32_t height, FILE* out) {
  const ThumbnailSize size = ThumbnailSizeOf(width, height);
  PngWriter png(out, size.width, size.height, PngWriter::Pixels::kRgb, Palette{}, {});
  Shrinker shrinker(width, size, png);
  const PngTextResult read = ReadPicturePngRgb(in, [&](const uint8_t* rgb) { shrinker.AddRow(rgb); });
  if (!read.ok) return read.problem;
  shrinker.Finish();
  if (!png.Finish() || fflush(out) != 0) return kThumbnailNotWritten;
  return {};
}
