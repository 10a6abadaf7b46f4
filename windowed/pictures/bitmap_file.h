// A bitmap file of any program, as far as the gallery and viewer must know
// it: its headers, whether its pixels are all in the file, and the pixels
// of a run-length compressed one, which Qt's reader leaves partly unset.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// How a bitmap's pixels are stored (the header's compression field).
enum class BitmapCompression : uint32_t {
  kNone = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
};

/// What the file and information headers of a bitmap say.
struct BitmapHeader {
  int32_t width = 0;
  int32_t height = 0;  ///< rows, always positive
  bool topDown = false;
  int bits = 0;                ///< per pixel
  uint32_t compression = 0;    ///< a BitmapCompression, or one not known here
  uint32_t pixelOffset = 0;    ///< where the pixels start
  uint32_t paletteOffset = 0;  ///< where the colour table starts
  uint32_t paletteEntries = 0;

  bool RunLength() const {
    return compression == static_cast<uint32_t>(BitmapCompression::kRle8) ||
           compression == static_cast<uint32_t>(BitmapCompression::kRle4);
  }
};

/// The bytes of a file's start that hold every header ParseBitmapHeader reads.
constexpr size_t kBitmapHeaderBytes = 14 + 124;

/// The headers at the start of a file (at least kBitmapHeaderBytes of it, or
/// all of a shorter one); none, with why in problem, when they are broken or
/// of a kind not known here.
std::optional<BitmapHeader> ParseBitmapHeader(std::string_view start, std::string* problem);

/// Why a bitmap of fileSize bytes with this header cannot be whole: empty
/// when it can be, or when only its pixels can tell (run-length compressed).
std::string BitmapSizeProblem(const BitmapHeader& header, uint64_t fileSize);

/// The largest run-length compressed picture decoded, in pixels: its
/// decoded pixels take a byte each.
constexpr int64_t kMostRunLengthPixels = int64_t{1} << 26;

/// The most bytes from the file's start the runs of a picture of the
/// header's size can need: two a pixel, two for each row's end and two for
/// the picture's. More are never read.
size_t MostRunLengthFileBytes(const BitmapHeader& header);

/// The colour indexes of a run-length compressed bitmap, top row first:
/// width x height bytes, 0 where its runs skip a pixel. None, with why in
/// problem, when the runs end before the picture does or run outside it.
std::optional<std::vector<uint8_t>> DecodeRunLengthBitmap(const BitmapHeader& header, std::string_view file,
                                                          std::string* problem);

/// The colour table of a bitmap with one, as 0xffRRGGBB values.
std::vector<uint32_t> BitmapPalette(const BitmapHeader& header, std::string_view file);
