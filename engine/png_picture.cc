#include "engine/png_picture.h"

#include <vector>

#include "engine/png_writer.h"
#include "engine/smoothing.h"

namespace {

bool WritePaletteRows(PngWriter& png, const PictureText& text, const RenderMachine& machine,
                      const RowWritten& rowWritten) {
  const int32_t width = text.frame.width;
  std::vector<uint8_t> indices(static_cast<size_t>(width));
  return ComputePictureRows(text.set, text.frame, machine, RowOrder::kTopFirst,
                            [&](int32_t row, const uint8_t* counts) {
                              PaletteIndices(counts, width, indices.data());
                              return png.WriteRow(indices.data()) && (!rowWritten || rowWritten(row));
                            });
}

/// The picture at smoothing times the width and the height over the same
/// view, its samples arriving a row at a time from the top; every smoothing
/// rows make one output row. Memory stays a band of sample rows and one row
/// of sums.
bool WriteSmoothedRows(PngWriter& png, const PictureText& text, const Palette& palette,
                       const RenderMachine& machine, const RowWritten& rowWritten) {
  const int32_t n = text.smoothing;
  PictureFrame samples = text.frame;
  samples.width = text.frame.width * n;
  samples.height = text.frame.height * n;
  SampleAverager averager(text.frame.width, n, palette);
  std::vector<uint8_t> rgb(static_cast<size_t>(text.frame.width) * 3);
  return ComputePictureRows(text.set, samples, machine, RowOrder::kTopFirst,
                            [&](int32_t sampleRow, const uint8_t* counts) {
                              averager.AddRow(counts);
                              if (sampleRow % n != n - 1) return true;
                              averager.TakeRow(rgb.data());
                              return png.WriteRow(rgb.data()) && (!rowWritten || rowWritten(sampleRow / n));
                            });
}

}  // namespace

bool WritePngPicture(FILE* out, const PictureText& text, const Palette& palette, const RenderMachine& machine,
                     const RowWritten& rowWritten) {
  const bool smooth = text.smoothing > 0;
  // The picture records the colours it is written with, so that it can be
  // coloured again wherever its colormap file is.
  PictureText recorded = text;
  recorded.palette = ColoursOf(palette);
  PngWriter png(out, text.frame.width, text.frame.height,
                smooth ? PngWriter::Pixels::kRgb : PngWriter::Pixels::kPaletteIndices, palette,
                PictureChunks(recorded));
  if (!png.ok()) return false;
  const bool rows = smooth ? WriteSmoothedRows(png, text, palette, machine, rowWritten)
                           : WritePaletteRows(png, text, machine, rowWritten);
  return rows && png.Finish();
}
