#include "engine/picture/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/files/text_encoding.h"

// libpng reports a failure by a long jump to the last setjmp. Every call
// into it is made from its own small guard below, whose frame holds nothing
// that needs destroying, so the jump never skips a C++ destructor.

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr png_uint_32 kWidestRead = kWidestPng;
constexpr png_uint_32 kTallestRead = PNG_UINT_31_MAX;
/// Most memory one chunk may take once inflated: our text is a few hundred
/// bytes, and a compressed chunk must not inflate into gigabytes.
constexpr png_alloc_size_t kLargestChunk = 1 << 20;
/// A chunk's length and type, and its CRC after the data.
constexpr long long kChunkHeaderBytes = 8;
constexpr long long kChunkCrcBytes = 4;

struct ReadState {
  FILE* in = nullptr;
  long long size = -1;  ///< the file's length; -1 when it cannot be known (a pipe)
  long long position = kSignatureBytes;
  long long nextChunk = kSignatureBytes;  ///< where the next chunk header starts
  bool cutOff = false;                    ///< the file ended before libpng was done
  char message[200] = {};                 ///< libpng's reason for giving up
};

/// The length of the input from where it stands, or -1.
long long RemainingLength(FILE* in) {
  const long here = ftell(in);
  if (here < 0 || fseek(in, 0, SEEK_END) != 0) return -1;
  const long end = ftell(in);
  if (fseek(in, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

ReadState& StateOf(png_structp png) { return *static_cast<ReadState*>(png_get_error_ptr(png)); }

/// Reads for libpng. A chunk header that claims more bytes than the file
/// has left is a cut-off file, said before libpng allocates room for the
/// chunk (a damaged length would otherwise ask for gigabytes).
void ReadData(png_structp png, png_bytep data, size_t length) {
  ReadState& state = StateOf(png);
  const bool header = state.position == state.nextChunk && length >= kChunkHeaderBytes;
  if (fread(data, 1, length, state.in) != length) {
    state.cutOff = true;
    png_error(png, "the file ends early");
  }
  if (header) {
    const long long chunkLength = png_get_uint_32(data);
    state.nextChunk = state.position + kChunkHeaderBytes + chunkLength + kChunkCrcBytes;
    if (state.size >= 0 && state.nextChunk > state.size) {
      state.cutOff = true;
      png_error(png, "a chunk runs past the end of the file");
    }
  }
  state.position += static_cast<long long>(length);
}

[[noreturn]] void RecordError(png_structp png, png_const_charp message) {
  ReadState& state = StateOf(png);
  if (state.message[0] == '\0') snprintf(state.message, sizeof state.message, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

/// Reads the header and the chunks before the pixels; with rgb, has the
/// rows read as 8-bit RGB whatever the file holds.
bool ReadInfo(png_structp png, png_infop info, int& passes, bool rgb) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  if (rgb) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
  }
  passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadOneRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, row, nullptr);
  return true;
}

bool ReadEnd(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_end(png, info);
  return true;
}

/// Reads every row of every pass into one row's room, handing each to
/// rgbRow when given (one pass then); false on a failure.
bool ReadPixels(png_structp png, png_infop info, int passes, const RgbRowRead& rgbRow) {
  const png_uint_32 height = png_get_image_height(png, info);
  std::vector<png_byte> row;
  try {
    row.resize(png_get_rowbytes(png, info));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 r = 0; r < height; ++r) {
      if (!ReadOneRow(png, row.data())) return false;
      if (rgbRow) rgbRow(row.data());
    }
  }
  return true;
}

std::vector<TextChunk> TextOf(png_structp png, png_infop info) {
  png_textp text = nullptr;
  int count = 0;
  png_get_text(png, info, &text, &count);
  std::vector<TextChunk> chunks;
  for (int i = 0; i < count; ++i) {
    const bool itxt = text[i].compression >= PNG_ITXT_COMPRESSION_NONE;
    const std::string_view value(text[i].text, itxt ? text[i].itxt_length : text[i].text_length);
    chunks.emplace_back(text[i].key, itxt ? std::string(value) : Utf8OfLatin1Chunk(value));
  }
  return chunks;
}

PngTextResult Failure(const ReadState& state) {
  PngTextResult result;
  if (state.cutOff) {
    result.problem = "is cut off: the file ends before the picture does";
  } else {
    result.problem = std::string("is damaged (") + state.message + ")";
  }
  return result;
}

/// Empty when a picture of width x height may be read; else why not, said
/// before its rows are inflated.
std::string SizeRefused(int32_t width, int32_t height) {
  if (static_cast<int64_t>(width) * height <= kMostPngPixels) return {};
  return "is too large: it holds " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels, more than the " + std::to_string(kMostPngPixels) + " this program reads back";
}

/// Empty unless the text's Size (once Map, View and Size read) disagrees
/// with the header's width and height.
std::string SizeDisagreement(int32_t width, int32_t height, const std::vector<TextChunk>& text) {
  const PictureTextResult parsed = ParsePictureChunks(text);
  if (!parsed.text) return {};
  const PictureFrame& frame = parsed.text->frame;
  if (frame.width == width && frame.height == height) return {};
  return "is damaged: its Size text says " + std::to_string(frame.width) + "," +
         std::to_string(frame.height) + " but it holds " + std::to_string(width) + " x " +
         std::to_string(height) + " pixels";
}

/// Most bytes of text chunks ReadPicturePngTexts takes from one file: a
/// picture of ours holds a few kilobytes, and a crafted file must not fill
/// the memory with them.
constexpr long long kMostTextBytes = 8 * static_cast<long long>(kLargestChunk);

bool IsTypeOf(const png_byte* header, const char* type) { return memcmp(header + 4, type, 4) == 0; }

/// The chunks of the PNG on in (after its signature) that its header and
/// texts are read from, in file order, each whole with its CRC, followed by
/// the header of an empty IDAT chunk where libpng stops before the pixels:
/// a PNG without pixel data. The pixel data and every other chunk are passed
/// over unread. None, with problem, when the file is cut off or damaged.
std::optional<std::string> HeaderAndTextChunks(FILE* in, std::string& problem) {
  const long long size = RemainingLength(in);
  const std::string cutOff = "is cut off: the file ends before the picture does";
  std::string kept;
  bool pixels = false;
  for (long long position = kSignatureBytes;;) {
    png_byte header[kChunkHeaderBytes];
    if (fread(header, 1, sizeof header, in) != sizeof header) {
      problem = cutOff;
      return std::nullopt;
    }
    const long long length = png_get_uint_32(header);
    position += kChunkHeaderBytes + length + kChunkCrcBytes;
    if (length > PNG_UINT_31_MAX || (size >= 0 && position > size + static_cast<long long>(kSignatureBytes))) {
      problem = cutOff;
      return std::nullopt;
    }
    if (IsTypeOf(header, "IEND")) break;
    pixels = pixels || IsTypeOf(header, "IDAT");
    const bool wanted = IsTypeOf(header, "IHDR") || IsTypeOf(header, "PLTE") || IsTypeOf(header, "tEXt") ||
                        IsTypeOf(header, "zTXt") || IsTypeOf(header, "iTXt");
    if (!wanted) {
      if (fseek(in, static_cast<long>(length + kChunkCrcBytes), SEEK_CUR) != 0) {
        problem = cutOff;
        return std::nullopt;
      }
      continue;
    }
    if (static_cast<long long>(kept.size()) + length > kMostTextBytes) {
      problem = "is damaged (more text than a picture holds)";
      return std::nullopt;
    }
    const size_t start = kept.size();
    kept.resize(start + kChunkHeaderBytes + length + kChunkCrcBytes);
    memcpy(kept.data() + start, header, sizeof header);
    const auto rest = static_cast<size_t>(length + kChunkCrcBytes);
    if (fread(kept.data() + start + kChunkHeaderBytes, 1, rest, in) != rest) {
      problem = cutOff;
      return std::nullopt;
    }
  }
  if (!pixels) {
    problem = "is damaged (it holds no pixels)";
    return std::nullopt;
  }
  static constexpr char kEmptyPixels[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0};
  kept.append(kEmptyPixels, sizeof kEmptyPixels);
  return kept;
}

/// Reads the PNG on in, its signature read, up to its pixels, and on when
/// pixels is set to its end, decoding every row.
/// With rgbRow, the pixels are read as 8-bit RGB and handed to it; an
/// interlaced picture is refused then.
PngTextResult ReadAfterSignature(FILE* in, const BeforePixels& beforePixels, bool pixels,
                                 const RgbRowRead& rgbRow = {}) {
  ReadState state;
  state.in = in;
  const long long rest = RemainingLength(in);
  if (rest >= 0) state.size = rest + kSignatureBytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, RecordError, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return PngTextResult{false, {}, "could not be read: out of memory"};
  }
  png_set_read_fn(png, &state, ReadData);
  png_set_sig_bytes(png, kSignatureBytes);
  png_set_user_limits(png, kWidestRead, kTallestRead);
  png_set_chunk_malloc_max(png, kLargestChunk);
  PngTextResult result;
  int passes = 1;
  const bool headerRead = ReadInfo(png, info, passes, static_cast<bool>(rgbRow));
  if (headerRead) {
    result.width = static_cast<int32_t>(png_get_image_width(png, info));
    result.height = static_cast<int32_t>(png_get_image_height(png, info));
  }
  std::string refusal;
  if (headerRead) refusal = SizeRefused(result.width, result.height);
  if (headerRead && refusal.empty() && rgbRow && passes > 1)
    refusal = "is interlaced: its rows are not read one at a time";
  if (headerRead && refusal.empty() && beforePixels) {
    refusal = beforePixels(result.width, result.height, TextOf(png, info));
  }
  if (!refusal.empty()) {
    result.problem = std::move(refusal);
  } else if (headerRead && (!pixels || (ReadPixels(png, info, passes, rgbRow) && ReadEnd(png, info)))) {
    result.ok = true;
    result.text = TextOf(png, info);
  } else {
    const PngTextResult failure = Failure(state);
    result.problem = failure.problem;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

bool ReadSignature(FILE* in) {
  png_byte signature[kSignatureBytes];
  return fread(signature, 1, kSignatureBytes, in) == kSignatureBytes &&
         png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

/// result refused as damaged when its Size text disagrees with its size.
PngTextResult WithSizeAgreed(PngTextResult result) {
  if (!result.ok) return result;
  std::string problem = SizeDisagreement(result.width, result.height, result.text);
  if (problem.empty()) return result;
  result.ok = false;
  result.text.clear();
  result.problem = std::move(problem);
  return result;
}

}  // namespace

PngTextResult ReadPngText(FILE* in, const BeforePixels& beforePixels) {
  if (!ReadSignature(in)) return PngTextResult{false, {}, "is not a PNG file"};
  return ReadAfterSignature(in, beforePixels, true);
}

PngTextResult ReadPicturePng(FILE* in) { return WithSizeAgreed(ReadPngText(in, SizeDisagreement)); }

PngTextResult ReadPicturePngRgb(FILE* in, const RgbRowRead& rgbRow) {
  if (!ReadSignature(in)) return PngTextResult{false, {}, "is not a PNG file"};
  return WithSizeAgreed(ReadAfterSignature(in, SizeDisagreement, true, rgbRow));
}

PngTextResult ReadPicturePngTexts(FILE* in) {
  if (!ReadSignature(in)) return PngTextResult{false, {}, "is not a PNG file"};
  std::string problem;
  std::optional<std::string> chunks = HeaderAndTextChunks(in, problem);
  if (!chunks) return PngTextResult{false, {}, problem};
  // libpng reads the header and texts from them as from the file, up to
  // where the pixels would start.
  FILE* texts = fmemopen(chunks->data(), chunks->size(), "rb");
  if (texts == nullptr) return PngTextResult{false, {}, "could not be read: out of memory"};
  PngTextResult result = ReadAfterSignature(texts, {}, false);
  fclose(texts);
  return WithSizeAgreed(std::move(result));
}
