#include "engine/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

// libpng reports a failure by a long jump to the last setjmp. Every call
// into it is made from its own small guard below, whose frame holds nothing
// that needs destroying, so the jump never skips a C++ destructor.

namespace {

constexpr size_t kSignatureBytes = 8;
/// Widths beyond this are refused before a row is allocated: ours are far
/// narrower, and a damaged header must not ask for gigabytes.
constexpr png_uint_32 kWidestRead = 1u << 24;
constexpr png_uint_32 kTallestRead = 0x7fffffffu;

struct ReadState {
  FILE* in = nullptr;
  bool cutOff = false;      ///< the file ended before libpng was done
  char message[200] = {};   ///< libpng's reason for giving up
};

ReadState& StateOf(png_structp png) { return *static_cast<ReadState*>(png_get_error_ptr(png)); }

void ReadData(png_structp png, png_bytep data, size_t length) {
  ReadState& state = StateOf(png);
  if (fread(data, 1, length, state.in) != length) {
    state.cutOff = true;
    png_error(png, "the file ends early");
  }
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
    chunks.emplace_back(text[i].key, std::string(text[i].text, text[i].text_length));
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

}  // namespace

PngTextResult ReadPngText(FILE* in) {
  png_byte signature[kSignatureBytes];
  if (fread(signature, 1, kSignatureBytes, in) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
    return PngTextResult{false, {}, "is not a PNG file"};
  }
  ReadState state;
  state.in = in;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, RecordError, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return PngTextResult{false, {}, "could not be read: out of memory"};
  }
  png_set_read_fn(png, &state, ReadData);
  png_set_sig_bytes(png, kSignatureBytes);
  png_set_user_limits(png, kWidestRead, kTallestRead);
  PngTextResult result;
  int passes = 1;
  if (ReadInfo(png, info, passes) && ReadPixels(png, info, passes) && ReadEnd(png, info)) {
    result.ok = true;
    result.text = TextOf(png, info);
  } else {
    result = Failure(state);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}
