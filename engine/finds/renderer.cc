#include "engine/finds/renderer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <vector>

#include "engine/picture/bitmap.h"
#include "engine/colour/palette.h"
#include "engine/files/buffered_writer.h"
#include "engine/colour/chosen_palette.h"
#include "engine/colour/count_colours.h"
#include "engine/map/framing.h"
#include "engine/colour/gradients.h"
#include "engine/map/letter_code.h"
#include "engine/files/matrix.h"
#include "engine/files/npy_file.h"
#include "engine/picture/output_names.h"
#include "engine/files/picture_file.h"
#include "engine/map/picture_rows.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/png_picture.h"
#include "engine/picture/png_reader.h"

namespace {

/// Writes the rows from the bottom up into out, with a progress dot where
/// one is due; each row is the bitmap's palette indices, padded, or the
/// matrix's text. Returns false as soon as the stream reports a write error.
bool WriteRows(const EngineSettings& s, const CoefficientSet& set, const MessageSink& messages,
               const Palette& palette, PictureFile& out, bool matrix, std::optional<int32_t>& lastCount,
               NpyFile& valuesFile) {
  const int32_t width = s.width > 0 ? s.width : 0;
  CountColours colours;
  if (!matrix) {
    colours = CountColoursOf(palette, s.colouring,
                             CountPositionsOf(s.colouring, set, PictureFrame::Of(s), RenderMachine::Of(s)));
  }
  const size_t rowBytes = matrix ? MatrixRowCapacity(width) : static_cast<size_t>(PaddedRowLength(s.width));
  std::vector<char> row(rowBytes, 0);
  std::vector<char> buffer(kPixelBufferSize);
  size_t used = 0;
  const auto deliver = [&](int32_t r, const uint8_t* counts) {
    if (ProgressDotAt(r, s.height)) messages.Send(".", kNormal);
    valuesFile.Row(r, counts);
    size_t length = rowBytes;
    if (matrix) {
      length = FormatMatrixRow(counts, width, row.data());
    } else {
      IndicesOfCounts(colours, counts, width, reinterpret_cast<uint8_t*>(row.data()));
    }
    BufferedWriter(row.data(), length, out.stream(), buffer.data(), used, kPixelBufferSize);
    out.CheckStream();
    if (!out.ok()) return false;
    if (r == 0 && width > 0) lastCount = counts[width - 1];
    return true;
  };
  if (!ComputePictureRows(set, PictureFrame::Of(s), RenderMachine::Of(s), RowOrder::kBottomFirst, deliver))
    return false;
  if (used > 0) fwrite(buffer.data(), 1, used, out.stream());
  out.CheckStream();
  return out.ok();
}

/// What a picture of set made by these settings says about itself. The
/// colormap is named only when its colours were used: one that could not be
/// read gave the built-in palette, and naming it would make a command line
/// for other colours. Colours given directly are the colormap's own (a
/// picture's, rendered again): its name is kept, as information.
PictureText TextOf(const EngineSettings& s, const CoefficientSet& set, const PictureOrigin& origin,
                   const Palette& palette) {
  PictureText text;
  text.set = set;
  text.frame = PictureFrame::Of(s);
  if (s.useColormap && (s.palette || palette != BuiltinPalette())) text.colormapPath = s.colormapPath;
  text.seed = origin.seed;
  text.smoothing = s.smoothing;
  text.colouring = s.colouring;
  // A named palette is said on the command line; the built-in one is the default.
  if (!s.palette && !s.useColormap && s.paletteName != kRainbowName) text.paletteName = s.paletteName;
  text.software = origin.software;
  return text;
}

/// Writes the PNG's rows from the top, with a progress dot where one is
/// due. Returns false as soon as a write fails.
bool WritePngRows(const EngineSettings& s, const PictureText& text, const MessageSink& messages,
                  const Palette& palette, PictureFile& out, NpyFile& valuesFile, double& score) {
  const auto rowWritten = [&](int32_t r) {
    if (ProgressDotAt(r, s.height)) messages.Send(".", kNormal);
    out.CheckStream();
    return out.ok();
  };
  const auto samplesRendered = [&](int32_t r, const uint8_t* counts, const double* positions) {
    if (positions != nullptr) {
      valuesFile.PositionsRow(positions);
    } else {
      valuesFile.Row(r, counts);
    }
    return true;
  };
  const bool complete =
      WritePngPicture(out.stream(), text, palette, RenderMachine::Of(s), rowWritten,
                      valuesFile.writing() ? SamplesRendered(samplesRendered) : SamplesRendered(), &score);
  out.CheckStream();
  if (!complete) out.Fail(EIO);
  return out.ok();
}

/// Writes set's picture to name: true when it is whole on disk, and text
/// then says what it shows; otherwise the failure has been reported and
/// nothing of it is left. A PNG scoring below origin's least is dropped
/// once whole, with result.belowScore set, before it takes the name (so a
/// file that had it stays): the score is known only after the last row,
/// and writing as it renders costs nothing when the picture is kept, where
/// rendering first and writing after would render every kept one twice.
/// Adds each file that could not be written (the picture, its values) to
/// result.failed.
bool WritePicture(const EngineSettings& s, const CoefficientSet& set, const MessageSink& messages,
                  const PictureOrigin& origin, const char* name, bool matrix, PictureText& text,
                  RenderResult& result) {
  const std::string tooLarge = PictureSizeProblem(s);
  if (!tooLarge.empty()) {
    messages.Send(("Error: " + tooLarge + " - picture skipped\n").c_str(), kNormal);
    ++result.failed;
    return false;
  }
  const bool png = s.writePng && !matrix;
  if (!png && !matrix && !ColoursArePaletteEntries(s.colouring)) {
    messages.Send("Error: colours that blend palette entries need a PNG - picture skipped\n", kNormal);
    ++result.failed;
    return false;
  }
  PictureFile out(name, messages);
  Palette palette{};
  if (out.ok() && !matrix) palette = ChosenPalette(s, messages);
  text = TextOf(s, set, origin, palette);
  if (out.ok() && !matrix && !png) {
    WriteBitmapHead(out.stream(), s.width, s.height, palette);
    out.CheckStream();
  }
  if (!out.ok()) {
    out.Finish();
    ++result.failed;
    return false;
  }
  messages.Send(kProgressHeader, kNormal);
  // A picture so wide that its rows do not fit in memory fails like a full
  // disk: reported, removed and not counted, and a random run goes on.
  bool written = false;
  const int64_t grid = png ? std::max(s.smoothing, 1) : 1;  // with smoothing, the sample grid
  // Smooth colouring keeps each sample's position, the rest its count.
  const NpyWriter::Values values =
      s.colouring.mode == ColourMode::kSmooth ? NpyWriter::Values::kPositions : NpyWriter::Values::kCounts;
  NpyFile valuesFile(NpyFileName(set, s, origin.seed.has_value()), s.height * grid, s.width * grid, values,
                     messages);
  double score = 0;
  try {
    written = png ? WritePngRows(s, text, messages, palette, out, valuesFile, score)
                  : WriteRows(s, set, messages, palette, out, matrix, result.lastCount, valuesFile);
  } catch (const std::bad_alloc&) {
    out.Fail(ENOMEM);
  }
  messages.Send("\n", kNormal);
  if (png && written && out.ok() && origin.minScore && score < *origin.minScore) {
    result.belowScore = true;
    messages.Send(
        ("Score " + ScoreText(score) + " is below " + ScoreText(*origin.minScore) + ": picture not kept\n")
            .c_str(),
        kNormal);
    if (!out.Discard()) messages.SendName("Error: could not remove ", out.writing().c_str());
    result.failed += valuesFile.Failed() ? 1 : 0;
    return false;
  }
  if (!written) out.Fail(EIO);  // never given the name unless whole
  if (!out.Finish()) {
    result.failed += 1 + (valuesFile.Failed() ? 1 : 0);
    return false;
  }
  if (!valuesFile.Finish()) ++result.failed;  // reported; the picture stands
  return true;
}

}  // namespace

EngineSettings FramedSettings(const EngineSettings& settings, const CoefficientSet& set) {
  EngineSettings framed = settings;
  const PictureFrame frame = FramedView(set, PictureFrame::Of(settings), RenderMachine::Of(settings));
  framed.left = frame.left;
  framed.right = frame.right;
  framed.top = frame.top;
  framed.bottom = frame.bottom;
  return framed;
}

bool ProgressDotAt(int32_t row, int32_t height) {
  const int32_t step = height / 10;
  return step == 0 || row % step == 0;
}

std::string PictureSizeProblem(const EngineSettings& s) {
  char text[200];
  if (s.writeMatrix) return {};
  if (s.writePng) {
    if (s.width < 1 || s.height < 1) {
      snprintf(text, sizeof text, "a PNG of %ld x %ld pixels cannot be written: it needs at least 1 x 1",
               static_cast<long>(s.width), static_cast<long>(s.height));
      return text;
    }
    if (s.width > kWidestPng) {
      snprintf(text, sizeof text,
               "a PNG of %ld x %ld pixels is wider than %ld, the widest this program reads back",
               static_cast<long>(s.width), static_cast<long>(s.height), static_cast<long>(kWidestPng));
      return text;
    }
    if (static_cast<int64_t>(s.width) * s.height > kMostPngPixels) {
      snprintf(text, sizeof text,
               "a PNG of %ld x %ld pixels is more than %lld pixels, the most this program reads back",
               static_cast<long>(s.width), static_cast<long>(s.height),
               static_cast<long long>(kMostPngPixels));
      return text;
    }
    const int64_t n = std::max(s.smoothing, 1);
    if (s.width * n > INT32_MAX || s.height * n > INT32_MAX) {
      snprintf(text, sizeof text,
               "smoothing %ld x %ld pixels by %ld needs more samples a side than 2147483647",
               static_cast<long>(s.width), static_cast<long>(s.height), static_cast<long>(n));
      return text;
    }
    return {};
  }
  if (BitmapSizeFits(s.width, s.height)) return {};
  snprintf(text, sizeof text, "a bitmap of %ld x %ld pixels is larger than the format allows (4 GB)",
           static_cast<long>(s.width), static_cast<long>(s.height));
  return text;
}

bool WriteInfoFile(const EngineSettings& s, const CoefficientSet& set, const MessageSink& messages,
                   AppendMark* mark) {
  const time_t now = time(nullptr);
  char block[512];
  snprintf(block, sizeof block,
           "Ombrith Info File Created %sFractal Parameters: %s\nLeft = %g\nRight = %g\nTop = "
           "%g\nBottom = %g\nWidth = %d\nHeight = %d\n",
           LocalTimeText(now).text, EncodeLetters(set).text, s.left, s.right, s.top, s.bottom, s.width,
           s.height);
  return AppendToTextFile(InfoFileName(set, s).c_str(), block, messages, mark);
}

RenderResult RenderPicture(const EngineSettings& s, const CoefficientSet& set, const MessageSink& messages,
                           const PictureOrigin& origin) {
  RenderResult result;
  const bool matrix = s.writeMatrix;
  AppendMark info;
  bool infoWritten = false;
  if (s.writeInfo) {
    messages.SendName("Writing Info File...", InfoFileName(set, s).c_str());
    infoWritten = WriteInfoFile(s, set, messages, &info);
    if (!infoWritten) ++result.failed;
  }
  const std::string name = ImageFileName(set, s);
  messages.SendName("Writing...", name.c_str());
  const time_t start = time(nullptr);
  PictureText text;
  if (!WritePicture(s, set, messages, origin, name.c_str(), matrix, text, result)) {
    // An info block describes a picture on disk, or none at all.
    if (infoWritten) TakeBackAppend(InfoFileName(set, s).c_str(), info);
    return result;
  }
  result.written = true;
  if (origin.written) origin.written(name.c_str(), text);
  messages.SendName("Done writing...", name.c_str());
  char elapsed[64];
  snprintf(elapsed, sizeof elapsed, "Elapsed Time (seconds): %ld\n",
           static_cast<long>(time(nullptr) - start));
  messages.Send(elapsed, kNormal);
  return result;
}

bool RenderFractal(const EngineSettings& settings, const MessageSink& messages, RunState& state,
                   const PictureOrigin& origin) {
  const RenderResult result =
      settings.autoFrame
          ? RenderPicture(FramedSettings(settings, state.currentSet), state.currentSet, messages, origin)
          : RenderPicture(settings, state.currentSet, messages, origin);
  if (result.lastCount) state.iterationCount = *result.lastCount;
  if (result.written) ++state.fractalCount;
  if (result.belowScore) ++state.belowScoreCount;
  state.failedCount += result.failed;
  // A score that these finds cannot reach shows as the run goes, not only
  // in its summary (which a run that never keeps enough does not reach).
  if (origin.minScore && (result.written || result.belowScore)) {
    messages.Send(("Finds kept: " + std::to_string(state.fractalCount) + " of " +
                   std::to_string(state.fractalCount + state.belowScoreCount) + " scored\n")
                      .c_str(),
                  kNormal);
  }
  return result.written;
}
