/*
 * Reads the headers of a BMP picture, checks that the file is long enough for its pixels, and
 * unpacks run-length pixels into palette indexes with a matching colour table. ParseBitmapHeader
 * comes first, since the other functions work from the BitmapHeader it fills and repeat few of its
 * checks. Uncompressed pixels are only measured here, while run-length ones are decoded through
 * RunLengthCanvas, which turns the bottom-up runs into rows stored top first. Failures come back
 * as text in problem or as the returned string, and empty text means no fault was found.
 */
#include "windowed/pictures/bitmap_file.h"

#include <algorithm>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;
/// BI_ALPHABITFIELDS: masks like kBitFields, with one for alpha.
constexpr uint32_t kAlphaBitFields = 6;
// Worded without a subject, like the other problem texts here, so it reads on after whatever names
// the file.
constexpr const char* kCutOff = "is cut off: the file ends before the picture does";

// Starts at the highest byte, so 28 00 00 00 gives 40. Nothing checks the range: the caller must
// know that at + 4 bytes exist.
uint32_t Little32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

uint32_t Little16(std::string_view bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

bool KnownInfoHeaderSize(uint32_t size) {
  for (uint32_t known : {kInfoHeaderBytes, 52u, 56u, 64u, 108u, 124u})
    if (size == known) return true;
  return false;
}

bool KnownCompression(uint32_t compression) {
  return compression <= static_cast<uint32_t>(BitmapCompression::kBitFields) ||
         compression == kAlphaBitFields;
}

bool KnownDepth(int bits) {
  for (int known : {1, 4, 8, 16, 24, 32})
    if (bits == known) return true;
  return false;
}

/// The run-length decoder's place in the picture: x from the left, y from
/// the bottom row, as the runs count.
class RunLengthCanvas {
 public:
  RunLengthCanvas(const BitmapHeader& header, std::vector<uint8_t>* indexes)
      : width_(header.width), height_(header.height), indexes_(indexes) {}

  /// Sets the next pixel; one past the row's end is dropped.
  void Put(uint8_t index) {
    // Without the width test, a run that is too long would spill into the neighbouring row. x_
    // still advances, and only EndLine brings it back to 0.
    if (x_ < width_ && y_ < height_) (*indexes_)[Offset()] = index;
    ++x_;
  }
  void EndLine() { x_ = 0, ++y_; }
  void Move(uint32_t dx, uint32_t dy) { x_ += dx, y_ += dy; }
  bool Full() const { return y_ >= height_; }

 private:
  size_t Offset() const {
    // Flips the row: in a picture 4 wide and 3 high, x 1 on the bottom row (y 0) is 2 * 4 + 1 = 9.
    return static_cast<size_t>(height_ - 1 - y_) * static_cast<size_t>(width_) + static_cast<size_t>(x_);
  }

  int64_t width_, height_;
  int64_t x_ = 0, y_ = 0;
  std::vector<uint8_t>* indexes_;
};

/// Puts count pixels of the byte value: the byte itself (8 bits), or its
/// two halves in turn (4 bits).
void PutRun(RunLengthCanvas& canvas, int bits, uint32_t count, uint8_t value) {
  // With 4 bits, the value 0x1A and a count of 3 give the indexes 1, 10, 1.
  for (uint32_t i = 0; i < count; ++i)
    canvas.Put(bits == 8 ? value : static_cast<uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F));
}

}  // namespace

// An empty result has two meanings. With problem set the file is damaged or cut off; with problem
// empty the format is merely one this code does not read.
std::optional<BitmapHeader> ParseBitmapHeader(std::string_view start, std::string* problem) {
  problem->clear();
  if (start.size() < kFileHeaderBytes + 4) {
    *problem = "is cut off: the file ends before its headers do";
    return std::nullopt;
  }
  BitmapHeader header;
  header.pixelOffset = Little32(start, 10);
  const uint32_t infoSize = Little32(start, kFileHeaderBytes);
  const bool core = infoSize == kCoreHeaderBytes;
  if (!core && !KnownInfoHeaderSize(infoSize)) return std::nullopt;  // left to other readers
  // The size is already known to be 12 or one of the listed ones, at most 124, so every fixed
  // offset read below lies within start once this passes.
  if (start.size() < kFileHeaderBytes + infoSize) {
    *problem = "is cut off: the file ends before its headers do";
    return std::nullopt;
  }
  int64_t height;
  if (core) {
    header.width = static_cast<int32_t>(Little16(start, 18));
    height = Little16(start, 20);
    header.bits = static_cast<int>(Little16(start, 24));
  } else {
    header.width = static_cast<int32_t>(Little32(start, 18));
    // Read as signed, because a negative height marks rows stored from the top down. The core
    // header's 16-bit height is unsigned, so it never does.
    height = static_cast<int32_t>(Little32(start, 22));
    header.bits = static_cast<int>(Little16(start, 28));
    header.compression = Little32(start, 30);
    if (!KnownCompression(header.compression)) return std::nullopt;  // left to other readers
  }
  header.topDown = height < 0;
  // Refusing a height of INT32_MIN lets the negated value fit int32_t below.
  if (header.width < 1 || height == 0 || height < -INT32_MAX || !KnownDepth(header.bits)) {
    *problem = "is damaged (its header gives no picture size or depth)";
    return std::nullopt;
  }
  header.height = static_cast<int32_t>(header.topDown ? -height : height);
  // Only the run-length decoder reads colours here, from the colour table
  // after the information header.
  header.paletteOffset = static_cast<uint32_t>(kFileHeaderBytes) + infoSize;
  if (!core && header.bits <= 8) {
    const uint32_t used = Little32(start, 46);
    const uint32_t most = 1u << header.bits;
    // A count of 0 stands for the full table. At 4 bits, 0 and 300 both become 16, while 10 stays
    // 10.
    header.paletteEntries = used == 0 || used > most ? most : used;
  }
  return header;
}

std::string BitmapSizeProblem(const BitmapHeader& header, uint64_t fileSize) {
  if (header.pixelOffset > fileSize) return kCutOff;
  // The length of other compressed data can't be worked out from the width and height, so no
  // problem is reported; for run-length data the decoder notices a missing end itself.
  if (header.compression != static_cast<uint32_t>(BitmapCompression::kNone) &&
      header.compression != static_cast<uint32_t>(BitmapCompression::kBitFields) &&
      header.compression != kAlphaBitFields) {
    return {};
  }
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
  const uint64_t rowBytes =
      (static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.bits) + 31) / 32 * 4;
  // The offset test above keeps this subtraction from wrapping. The product fits 64 bits even at
  // the largest width, height and depth.
  if (fileSize - header.pixelOffset < rowBytes * static_cast<uint64_t>(header.height)) return kCutOff;
  return {};
}

size_t MostRunLengthFileBytes(const BitmapHeader& header) {
  const int64_t pixels = std::min(static_cast<int64_t>(header.width) * header.height, kMostRunLengthPixels);
  // Allows two bytes per pixel, as when each run holds a single pixel, two for each row's end mark
  // and two for the picture's end mark. A 4 x 2 picture gets 16 + 4 + 2 bytes after its pixel
  // offset.
  return static_cast<size_t>(header.pixelOffset + 2 * pixels + 2 * int64_t{header.height} + 2);
}

std::optional<std::vector<uint8_t>> DecodeRunLengthBitmap(const BitmapHeader& header, std::string_view file,
                                                          std::string* problem) {
  problem->clear();
  const int bits = header.compression == static_cast<uint32_t>(BitmapCompression::kRle8) ? 8 : 4;
  if (!header.RunLength() || header.bits != bits || header.topDown) {
    *problem = "is damaged (its compression does not fit its depth or row order)";
    return std::nullopt;
  }
  // Must come before the buffer is made, as the header alone decides how much memory that takes.
  if (static_cast<int64_t>(header.width) * header.height > kMostRunLengthPixels) {
    *problem =
        "is too large to show (" + std::to_string(header.width) + " x " + std::to_string(header.height) + ")";
    return std::nullopt;
  }
  if (header.pixelOffset > file.size()) {
    *problem = kCutOff;
    return std::nullopt;
  }
  // Starts as all zeros, so pixels that the runs skip or leave out keep index 0.
  std::vector<uint8_t> indexes(static_cast<size_t>(header.width) * static_cast<size_t>(header.height), 0);
  RunLengthCanvas canvas(header, &indexes);
  size_t at = header.pixelOffset;
  const auto next = [&](uint32_t* byte) {
    if (at >= file.size()) return false;
    *byte = static_cast<unsigned char>(file[at++]);
    return true;
  };
  uint32_t count = 0, code = 0;
  // Runs until the end-of-picture mark or the last row's end; a file that
  // ends before either is cut off.
  while (!canvas.Full()) {
    if (!next(&count) || !next(&code)) {
      *problem = kCutOff;
      return std::nullopt;
    }
    // A count above 0 is a run of one value; a count of 0 makes the second byte a command.
    if (count > 0) {
      PutRun(canvas, bits, count, static_cast<uint8_t>(code));
    } else if (code == 0) {
      canvas.EndLine();
    } else if (code == 1) {
      break;
    } else if (code == 2) {
      uint32_t dx = 0, dy = 0;
      if (!next(&dx) || !next(&dy)) {
        *problem = kCutOff;
        return std::nullopt;
      }
      canvas.Move(dx, dy);
    } else {
      // code pixels given one by one, padded to a whole number of 16-bit
      // words.
      const uint32_t bytes = bits == 8 ? code : (code + 1) / 2;
      // at never passes the file's size, so the subtraction can't wrap. For 5 pixels of 4 bits,
      // bytes is 3 and the padding makes it 4.
      if (file.size() - at < bytes + bytes % 2) {
        *problem = kCutOff;
        return std::nullopt;
      }
      for (uint32_t i = 0; i < code; ++i) {
        const auto byte = static_cast<uint8_t>(file[at + (bits == 8 ? i : i / 2)]);
        canvas.Put(bits == 8 ? byte : static_cast<uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F));
      }
      at += bytes + bytes % 2;
    }
  }
  return indexes;
}

// May return fewer colours than paletteEntries, so an index from the decoder need not have an
// entry here.
std::vector<uint32_t> BitmapPalette(const BitmapHeader& header, std::string_view file) {
  std::vector<uint32_t> colours;
  for (uint32_t i = 0; i < header.paletteEntries; ++i) {
    const size_t at = header.paletteOffset + size_t{4} * i;
    // Stops at the pixels as well as at the file's end, so that pixel data is not taken for
    // colours.
    if (at + 4 > file.size() || at + 4 > header.pixelOffset) break;
    const auto byte = [&](size_t k) {
      return static_cast<uint32_t>(static_cast<unsigned char>(file[at + k]));
    };
    // Entries are stored blue, green, red, and the fourth byte is ignored in favour of full
    // opacity: 10 20 30 00 becomes 0xFF302010.
    colours.push_back(0xFF000000u | byte(2) << 16 | byte(1) << 8 | byte(0));
  }
  return colours;
}
