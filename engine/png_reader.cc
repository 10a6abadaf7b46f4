#include "engine/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "engine/text_encoding.h"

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

bool ReadInfo(png_structp png, png_infop info, int& passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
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

/// Reads every row of every pass into one row's room; false on a failure.
bool ReadPixels(png_structp png, png_infop info, int passes) {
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

}  // namespace

PngTextResult ReadPngText(FILE* in, const BeforePixels& beforePixels) {
  png_byte signature[kSignatureBytes];
  if (fread(signature, 1, kSignatureBytes, in) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
    return PngTextResult{false, {}, "is not a PNG file"};
  }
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
  const bool headerRead = ReadInfo(png, info, passes);
  if (headerRead) {
    result.width = static_cast<int32_t>(png_get_image_width(png, info));
    result.height = static_cast<int32_t>(png_get_image_height(png, info));
  }
  std::string refusal;
  if (headerRead) refusal = SizeRefused(result.width, result.height);
  if (headerRead && refusal.empty() && beforePixels) {
    refusal = beforePixels(result.width, result.height, TextOf(png, info));
  }
  if (!refusal.empty()) {
    result.problem = std::move(refusal);
  } else if (headerRead && ReadPixels(png, info, passes) && ReadEnd(png, info)) {
    result.ok = true;
    result.text = TextOf(png, info);
  } else {
    const PngTextResult failure = Failure(state);
    result.problem = failure.problem;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

PngTextResult ReadPicturePng(FILE* in) {
  PngTextResult result = ReadPngText(in, SizeDisagreement);
  if (!result.ok) return result;
  std::string problem = SizeDisagreement(result.width, result.height, result.text);
  if (problem.empty()) return result;
  result.ok = false;
  result.text.clear();
  result.problem = std::move(problem);
  return result;
}
