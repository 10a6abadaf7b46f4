#include "engine/finds/renderer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <new>
#include <vector>

#include "engine/colour/chosen_palette.h"
#include "engine/colour/count_colours.h"
#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "engine/files/buffered_writer.h"
#include "engine/files/matrix.h"
#include "engine/files/npy_file.h"
#include "engine/files/output_file.h"
#include "engine/files/picture_file.h"
#include "engine/map/framing.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"
#include "engine/picture/bitmap.h"
#include "engine/picture/output_kind.h"
#include "engine/picture/output_names.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/png_picture.h"

namespace {

/// Writes the rows from the bottom up into out, with a progress dot where
/// one is due; format turns each row's counts into its bytes in row (those
/// of a bitmap, padded, or of a matrix's text line) and says how many there
/// are. Returns false as soon as the stream reports a write error.
bool WriteCountRows(const EngineSettings& s, const CoefficientSet& set, const MessageSink& messages,
                    PictureFile& out, size_t rowBytes,
                    const std::function<size_t(const uint8_t* counts, char* row)>& format,
                    std::optional<int32_t>& lastCount, NpyFile& valuesFile) {
  const int32_t width = s.width > 0 ? s.width : 0;
  std::vector<char> row(rowBytes, 0);
  std::vector<char> buffer(kPixelBufferSize);
  size_t used = 0;
  const auto deliver = [&](int32_t r, const uint8_t* counts) {
    if (ProgressDotAt(r, s.height)) messages.Send(".", kNormal);
    valuesFile.Row(r, counts);
    const size_t length = format(counts, row.data());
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

}  // namespace

// The colormap is named only when its colours were used: one that could not
// be read gave the built-in palette, and naming it would make a command line
// for other colours. Colours given directly are the colormap's own (a
// picture's, rendered again): its name is kept, as information.
PictureText PictureTextOf(const EngineSettings& s, const CoefficientSet& set, const PictureOrigin& origin,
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
  text.coefficientsText = s.coefficients.has_value();
  return text;
}

namespace {

/// What the writer of each kind is given.
struct PictureWrite {
  const EngineSettings& s;
  const CoefficientSet& set;
  const MessageSink& messages;
  const PictureText& text;
  const Palette& palette;
  PictureFile& out;
  NpyFile& valuesFile;
  RenderResult& result;
  double& score;  ///< a scored kind's score, once its rows are written
};

/// A bitmap: its head and palette, then each row's palette indices, padded.
bool WriteBitmap(const PictureWrite& w) {
  WriteBitmapHead(w.out.stream(), w.s.width, w.s.height, w.palette);
  w.out.CheckStream();
  if (!w.out.ok()) return false;
  const int32_t width = w.s.width > 0 ? w.s.width : 0;
  const CountColours colours =
      CountColoursOf(w.palette, w.s.colouring,
                     CountPositionsOf(w.s.colouring, w.set, PictureFrame::Of(w.s), RenderMachine::Of(w.s)));
  const size_t rowBytes = static_cast<size_t>(PaddedRowLength(w.s.width));
  return WriteCountRows(
      w.s, w.set, w.messages, w.out, rowBytes,
      [&](const uint8_t* counts, char* row) {
        IndicesOfCounts(colours, counts, width, reinterpret_cast<uint8_t*>(row));
        return rowBytes;
      },
      w.result.lastCount, w.valuesFile);
}

/// A text matrix: each row's escape counts as a line of text.
bool WriteMatrix(const PictureWrite& w) {
  const int32_t width = w.s.width > 0 ? w.s.width : 0;
  return WriteCountRows(
      w.s, w.set, w.messages, w.out, MatrixRowCapacity(width),
      [width](const uint8_t* counts, char* row) { return FormatMatrixRow(counts, width, row); },
      w.result.lastCount, w.valuesFile);
}

/// A PNG: its rows from the top, with a progress dot where one is due, and
/// its score.
bool WritePng(const PictureWrite& w) {
  const auto rowWritten = [&](int32_t r) {
    if (ProgressDotAt(r, w.s.height)) w.messages.Send(".", kNormal);
    w.out.CheckStream();
    return w.out.ok();
  };
  const auto samplesRendered = [&](int32_t r, const uint8_t* counts, const double* positions) {
    if (positions != nullptr) {
      w.valuesFile.PositionsRow(positions);
    } else {
      w.valuesFile.Row(r, counts);
    }
    return true;
  };
  const bool complete = WritePngPicture(
      w.out.stream(), w.text, w.palette, RenderMachine::Of(w.s), rowWritten,
      w.valuesFile.writing() ? SamplesRendered(samplesRendered) : SamplesRendered(), &w.score);
  w.out.CheckStream();
  if (!complete) w.out.Fail(EIO);
  return w.out.ok();
}

/// Writes the picture as its kind asks. Returns false as soon as a write
/// fails.
bool WriteOfKind(const PictureWrite& w) {
  switch (w.s.output) {
    case OutputKind::kBitmap: return WriteBitmap(w);
    case OutputKind::kPng: return WritePng(w);
    case OutputKind::kMatrix: return WriteMatrix(w);
  }
  return false;
}

/// Writes set's picture to name: true when it is whole on disk, and text
/// then says what it shows; otherwise the failure has been reported and
/// nothing of it is left. A picture of a scored kind scoring below the
/// settings' least is dropped once whole, with result.belowScore set, before
/// it takes the name (so a file that had it stays): the score is known only
/// after the last row, and writing as it renders costs nothing when the
/// picture is kept, where rendering first and writing after would render
/// every kept one twice. Adds each file that could not be written (the
/// picture, its values) to result.failed.
bool WritePicture(const EngineSettings& s, const CoefficientSet& set, const MessageSink& messages,
                  const PictureOrigin& origin, const char* name, PictureText& text, RenderResult& result) {
  const OutputKindRow& kind = OutputKindRowOf(s.output);
  const std::string tooLarge = PictureSizeProblem(s);
  if (!tooLarge.empty()) {
    messages.Send(("Error: " + tooLarge + " - picture skipped\n").c_str(), kNormal);
    ++result.failed;
    return false;
  }
  if (kind.coloured && !kind.rgb && !ColoursArePaletteEntries(s.colouring)) {
    messages.Send((std::string("Error: colours that blend palette entries need a ") +
                   FirstKindThat(&OutputKindRow::rgb).name + " - picture skipped\n")
                      .c_str(),
                  kNormal);
    ++result.failed;
    return false;
  }
  PictureFile out(name, messages);
  Palette palette{};
  if (out.ok() && kind.coloured) palette = ChosenPalette(s, messages);
  text = PictureTextOf(s, set, origin, palette);
  if (!out.ok()) {
    out.Finish();
    ++result.failed;
    return false;
  }
  messages.Send(kProgressHeader, kNormal);
  // A picture so wide that its rows do not fit in memory fails like a full
  // disk: reported, removed and not counted, and a random run goes on.
  bool written = false;
  const int64_t grid = kind.rgb ? std::max(s.smoothing, 1) : 1;  // with smoothing, the sample grid
  const NpyWriter::Values values =
      PositionsBySample(s.colouring.mode) ? NpyWriter::Values::kPositions : NpyWriter::Values::kCounts;
  NpyFile valuesFile(NpyFileName(set, s, origin.seed.has_value()), s.height * grid, s.width * grid, values,
                     messages);
  double score = 0;
  try {
    written = WriteOfKind(PictureWrite{s, set, messages, text, palette, out, valuesFile, result, score});
  } catch (const std::bad_alloc&) {
    out.Fail(ENOMEM);
  }
  messages.Send("\n", kNormal);
  if (kind.scored && written && out.ok() && s.minScore && score < *s.minScore) {
    result.belowScore = true;
    messages.Send(
        ("Score " + ScoreText(score) + " is below " + ScoreText(*s.minScore) + ": picture not kept\n").c_str(),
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

bool FindOnDisk(const EngineSettings& s, const CoefficientSet& set) {
  if (!WholeOutputAt(ImageFileName(set, s))) return false;
  if (s.writeInfo && !WholeOutputAt(InfoFileName(set, s))) return false;
  return s.npyPath.empty() || WholeOutputAt(NpyFileName(set, s, true));
}

bool ProgressDotAt(int32_t row, int32_t height) {
  const int32_t step = height / 10;
  return step == 0 || row % step == 0;
}

std::string PictureSizeProblem(const EngineSettings& s) {
  return OutputKindRowOf(s.output).sizeProblem(s.width, s.height, s.smoothing);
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
  if (!WritePicture(s, set, messages, origin, name.c_str(), text, result)) {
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
  if (settings.minScore && (result.written || result.belowScore)) {
    messages.Send(("Finds kept: " + std::to_string(state.fractalCount) + " of " +
                   std::to_string(state.fractalCount + state.belowScoreCount) + " scored\n")
                      .c_str(),
                  kNormal);
  }
  return result.written;
}
