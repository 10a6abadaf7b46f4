#include "engine/png_picture.h"

#include <vector>

#include "engine/count_colours.h"
#include "engine/picture_score.h"
#include "engine/png_writer.h"
#include "engine/smoothing.h"
#include "engine/whole_number.h"

namespace {

/// One output row a row of counts: palette indices or RGB.
bool WritePixelRows(PngWriter& png, const PictureText& text, const CountColours& colours,
                    const RenderMachine& machine, const RowWritten& rowWritten,
                    const CountsRendered& countsRendered) {
  const int32_t width = text.frame.width;
  const bool rgb = !colours.paletteEntries;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * (rgb ? 3 : 1));
  return ComputePictureRows(text.set, text.frame, machine, RowOrder::kTopFirst,
                            [&](int32_t row, const uint8_t* counts) {
                              if (countsRendered && !countsRendered(row, counts)) return false;
                              if (rgb) {
                                RgbOfCounts(colours, counts, width, pixels.data());
                              } else {
                                IndicesOfCounts(colours, counts, width, pixels.data());
                              }
                              return png.WriteRow(pixels.data()) && (!rowWritten || rowWritten(row));
                            });
}

/// The picture at smoothing times the width and the height over the same
/// view, its samples arriving a row at a time from the top; every smoothing
/// rows make one output row. Memory stays a band of sample rows and one row
/// of sums.
bool WriteSmoothedRows(PngWriter& png, const PictureText& text, const CountColours& colours,
                       const RenderMachine& machine, const RowWritten& rowWritten,
                       const CountsRendered& countsRendered) {
  const int32_t n = text.smoothing;
  SampleAverager averager(text.frame.width, n, colours.colour);
  std::vector<uint8_t> rgb(static_cast<size_t>(text.frame.width) * 3);
  return ComputePictureRows(text.set, RenderedGrid(text), machine, RowOrder::kTopFirst,
                            [&](int32_t sampleRow, const uint8_t* counts) {
                              if (countsRendered && !countsRendered(sampleRow, counts)) return false;
                              averager.AddRow(counts);
                              if (sampleRow % n != n - 1) return true;
                              averager.TakeRow(rgb.data());
                              return png.WriteRow(rgb.data()) && (!rowWritten || rowWritten(sampleRow / n));
                            });
}

}  // namespace

PictureFrame RenderedGrid(const PictureText& text) {
  PictureFrame grid = text.frame;
  if (text.smoothing > 0) {
    grid.width = text.frame.width * text.smoothing;
    grid.height = text.frame.height * text.smoothing;
  }
  return grid;
}

bool WritePngPicture(FILE* out, const PictureText& text, const Palette& palette, const RenderMachine& machine,
                     const RowWritten& rowWritten, const CountsRendered& countsRendered, double* score) {
  const bool smooth = text.smoothing > 0;
  // The colours are known before the first row: a histogram looks at the
  // whole picture first.
  const CountColours colours = CountColoursOf(
      palette, text.colouring, CountPositionsOf(text.colouring, text.set, RenderedGrid(text), machine));
  const bool rgb = smooth || !colours.paletteEntries;
  // The picture records the colours it is written with, so that it can be
  // coloured again wherever its colormap file is.
  PictureText recorded = text;
  recorded.palette = ColoursOf(palette);
  PngWriter png(out, text.frame.width, text.frame.height,
                rgb ? PngWriter::Pixels::kRgb : PngWriter::Pixels::kPaletteIndices, palette,
                PictureChunks(recorded));
  if (!png.ok()) return false;
  PictureScorer scorer(RenderedGrid(text).width);
  const CountsRendered scored = [&](int32_t row, const uint8_t* counts) {
    scorer.AddRow(counts);
    return !countsRendered || countsRendered(row, counts);
  };
  const bool rows = smooth ? WriteSmoothedRows(png, text, colours, machine, rowWritten, scored)
                           : WritePixelRows(png, text, colours, machine, rowWritten, scored);
  if (!rows) return false;
  // The text holds the score as printed, and so does the caller's copy, so
  // that a run's choice and a later reading of the file agree.
  const std::string printed = ScoreText(scorer.Score());
  if (score != nullptr) *score = ParseDecimalNumber(printed).value_or(0);
  return png.Finish({{kScoreKey, printed}});
}
