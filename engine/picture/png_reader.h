// Reads a PNG whole, to learn whether it is sound and what its text chunks
// say; its pixels are decoded and dropped a row at a time. Or reads its texts
// alone, passing over its pixels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/picture/picture_text.h"

/// The widest PNG read back: wider is refused before a row is allocated, so
/// a damaged header cannot ask for gigabytes; the writer keeps within it.
constexpr int32_t kWidestPng = 1 << 24;
/// The most pixels of a PNG read back (32768 x 32768): a header that asks
/// for more is refused before a row is inflated, so a small file cannot
/// hold the reader for minutes; the writer keeps within it.
constexpr int64_t kMostPngPixels = int64_t{1} << 30;

struct PngTextResult {
  bool ok = false;
  /// Every tEXt, zTXt and iTXt chunk, in file order, its text in UTF-8:
  /// iTXt as it is, the others as Utf8OfLatin1Chunk reads them.
  std::vector<TextChunk> text;
  std::string problem;  ///< when not ok: "is not a PNG file", "is cut off", ...
  /// The header's size, once it was read.
  int32_t width = 0, height = 0;
};

/// Looks at the header's size and the text chunks that come before the
/// pixels; a problem it returns ends the read there, before a row is
/// inflated. Empty: read on.
using BeforePixels = std::function<std::string(int32_t width, int32_t height, const std::vector<TextChunk>&)>;

/// Reads the PNG on in (open for reading, at its start) to its end.
PngTextResult ReadPngText(FILE* in, const BeforePixels& beforePixels = {});

/// Reads a picture of ours as ReadPngText does, and refuses it as damaged
/// when its Size text disagrees with the header's size: before the pixels
/// when the text comes first (as this program writes it), else at the end.
/// A Size text that does not read is left to ParsePictureChunks to name.
PngTextResult ReadPicturePng(FILE* in);

/// A row of pixels, top first: 3 x width bytes of red, green and blue.
using RgbRowRead = std::function<void(const uint8_t* rgb)>;

/// Reads a picture of ours as ReadPicturePng does, handing each row of its
/// pixels to rgbRow as 8-bit RGB (palette entries, grey and 16-bit values
/// taken to it, alpha dropped). Memory stays one row. An interlaced PNG,
/// whose rows come in passes, is refused before its pixels.
PngTextResult ReadPicturePngRgb(FILE* in, const RgbRowRead& rgbRow);

/// Reads a picture of ours as ReadPicturePng does, but only its header and
/// text chunks: its pixel data is passed over unread (neither inflated nor
/// checked), so that a file costs a few reads however many pixels it
/// claims. For listing many pictures by what their texts say; damage within
/// the pixels goes unseen.
PngTextResult ReadPicturePngTexts(FILE* in);
