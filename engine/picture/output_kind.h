// The kinds of file a picture is written as, one row each: what the file
// names, the size limits, the writer and ombrith's option checks know of a
// kind. A new kind is a new row here and its writer in WriteOfKind
// (engine/finds/renderer.cc).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/map/settings.h"

/// Empty when a picture of width x height pixels (smoothed by smoothing
/// samples a side, 0 for none) can be written as the kind; else why not, as
/// a text without a line end.
using SizeProblem = std::string (*)(int32_t width, int32_t height, int32_t smoothing);

/// One kind of output.
struct OutputKindRow {
  OutputKind kind;
  const char* name;       ///< as the messages name it: "a PNG of 5 x 0 pixels ..."
  const char* extension;  ///< of a file named by its code: "PNG"
  const char* option;     ///< what asks for it on ombrith's command line: "--png"; empty for the default
  const char* writes;     ///< what the option writes, in the messages that refuse it: "a picture"
  /// Pixels coloured by a palette, so colourings apply; false: the escape
  /// counts themselves.
  bool coloured;
  /// Stores RGB, so colours may blend palette entries and pixels may be
  /// smoothed; false: palette indices at most.
  bool rgb;
  /// Scored as it is written, so a run can keep only the best (--min-score).
  bool scored;
  SizeProblem sizeProblem;
};

/// Every kind, the default first.
extern const std::span<const OutputKindRow> kOutputKinds;

/// The row of kind.
const OutputKindRow& OutputKindRowOf(OutputKind kind);

/// The first kind that has fact (&OutputKindRow::rgb, ...): the one the
/// messages name for it ("needs --png", "need a PNG").
const OutputKindRow& FirstKindThat(bool OutputKindRow::*fact);

/// The kind two switches ask for, as the command line's /M and --png and
/// drovik's form boxes give them and its files keep them: a text matrix
/// whenever matrix is set, else a PNG or a bitmap.
OutputKind OutputKindOf(bool matrix, bool png);
