// Reads a PNG whole, to learn whether it is sound and what its text chunks
// say; its pixels are decoded and dropped a row at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/picture_text.h"

/// The widest PNG read back: wider is refused before a row is allocated, so
/// a damaged header cannot ask for gigabytes; the writer keeps within it.
constexpr int32_t kWidestPng = 1 << 24;

struct PngTextResult {
  bool ok = false;
  /// Every tEXt, zTXt and iTXt chunk, in file order, its text in UTF-8:
  /// iTXt as it is, the others as Utf8OfLatin1Chunk reads them.
  std::vector<TextChunk> text;
  std::string problem;  ///< when not ok: "is not a PNG file", "is cut off", ...
};

/// Reads the PNG on in (open for reading, at its start) to its end.
PngTextResult ReadPngText(FILE* in);
