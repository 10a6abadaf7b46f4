#include "engine/colour/palette.h"
#include "engine/picture/png_picture.h"

#include "engine/files/whole_number.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/png_writer.h"

bool WritePngPicture(FILE* out, const PictureText& text, const Palette& palette, const RenderMachine& machine,
                     const RowWritten& rowWritten, const SamplesRendered& samplesRendered, double* score) {
  // The picture records the colours it is written with, so that it can be
  // coloured again wherever its colormap file is.
  PictureText recorded = text;
  recorded.palette = ColoursOf(palette);
  PngWriter png(out, text.frame.width, text.frame.height,
                StoredAsRgb(text) ? PngWriter::Pixels::kRgb : PngWriter::Pixels::kPaletteIndices, palette,
                PictureChunks(recorded));
  if (!png.ok()) return false;
  PictureScorer scorer = PictureScorer::Of(text);
  const SamplesRendered scored = [&](int32_t row, const uint8_t* counts, const double* positions) {
    scorer.AddRow(counts);
    return !samplesRendered || samplesRendered(row, counts, positions);
  };
  const bool rows = ComputeColouredRows(
      text, palette, machine,
      [&](int32_t row, const uint8_t* pixels) { return png.WriteRow(pixels) && (!rowWritten || rowWritten(row)); },
      scored);
  if (!rows) return false;
  // The text holds the score as printed, and so does the caller's copy, so
  // that a run's choice and a later reading of the file agree.
  const std::string printed = ScoreText(scorer.Score());
  if (score != nullptr) *score = ParseDecimalNumber(printed).value_or(0);
  return png.Finish({{kScoreKey, printed}});
}
