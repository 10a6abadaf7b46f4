#include "engine/png_picture.h"

#include "engine/png_writer.h"

bool WritePngPicture(FILE* out, const PictureText& text, const Palette& palette, const RenderMachine& machine,
                     const RowWritten& rowWritten, const SamplesRendered& samplesRendered) {
  // The picture records the colours it is written with, so that it can be
  // coloured again wherever its colormap file is.
  PictureText recorded = text;
  recorded.palette = ColoursOf(palette);
  PngWriter png(out, text.frame.width, text.frame.height,
                StoredAsRgb(text) ? PngWriter::Pixels::kRgb : PngWriter::Pixels::kPaletteIndices, palette,
                PictureChunks(recorded));
  if (!png.ok()) return false;
  const bool rows = ComputeColouredRows(
      text, palette, machine,
      [&](int32_t row, const uint8_t* pixels) { return png.WriteRow(pixels) && (!rowWritten || rowWritten(row)); },
      samplesRendered);
  return rows && png.Finish();
}
