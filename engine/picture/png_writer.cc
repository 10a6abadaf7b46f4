

#include "engine/picture/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <string>

#include "engine/files/text_encoding.h"

// libpng reports a failure by a long jump to the last setjmp. Every call
// into it is made from its own small guard below, whose frame holds nothing
// that needs destroying, so the jump never skips a C++ destructor.

struct PngWriter::Png {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* out = nullptr;
};

namespace {

/// zlib's level 3: measured on an 8192 x 8192 picture, about half the time of
/// the default level 6 for files a quarter larger; the compression runs on
/// the thread that also renders, so it is a large part of a picture's time.
constexpr int kCompressionLevel = 3;

/// Writes through stdio; a short write ends the picture (the stream keeps
/// its error, which the caller reports).
void WriteData(png_structp png, png_bytep data, size_t length) {
  auto* state = static_cast<FILE**>(png_get_io_ptr(png));
  if (fwrite(data, 1, length, *state) != length) png_error(png, "write failed");
}

void FlushData(png_structp png) { fflush(*static_cast<FILE**>(png_get_io_ptr(png))); }

/// libpng's warnings (none for what we write) are not for the user, nor is
/// its error text: the caller reports what the stream says.
void IgnoreWarning(png_structp, png_const_charp) {}
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

/// A tEXt chunk for ASCII text, which means the same in its Latin-1; an
/// uncompressed iTXt chunk, which holds UTF-8, for other UTF-8 text (a path
/// with letters beyond ASCII). Bytes that are not UTF-8 (a path named in
/// another encoding) go into a tEXt chunk as they are, which reads them as
/// Latin-1.
int ChunkTypeOf(const std::string& value) {
  return IsAscii(value) || !IsUtf8(value) ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
}

/// libpng's view of texts, which points into text: libpng copies them in
/// png_set_text.
std::vector<png_text> PngTextsOf(const std::vector<TextChunk>& text) {
  std::vector<png_text> chunks(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    chunks[i].compression = ChunkTypeOf(text[i].second);
    chunks[i].key = const_cast<char*>(text[i].first.c_str());
    chunks[i].text = const_cast<char*>(text[i].second.c_str());
    chunks[i].text_length = text[i].second.size();
  }
  return chunks;
}

/// The row filter and zlib's level and strategy for each packing and kind
/// of pixels. Our pictures are areas of one colour with noise between: no
/// row filter gives smaller files than libpng's adaptive choice, in a
/// third less time. A poster's tiles are about twice the picture's bytes
/// to pack (the top level's indices, then every level below in RGB), so
/// they take the cheapest that still packs well, measured on an 8192 x 8192
/// poster: indices run-length (distance 1 finds their runs: a sixth less
/// time for 3% more bytes); RGB filtered by the row above, which turns a
/// colour's area into runs of zeros, then run-length (a tenth less time
/// than level 1 unfiltered for 2.5% more bytes; unfiltered, run-length
/// misses colours' runs, 3 bytes apart, and packs a third worse).
struct PackingRow {
  PngWriter::Packing packing;
  PngWriter::Pixels pixels;
  int filter;
  int level;
  int strategy;
};

constexpr PackingRow kPackings[] = {
    {PngWriter::Packing::kPicture, PngWriter::Pixels::kPaletteIndices, PNG_FILTER_NONE, kCompressionLevel,
     Z_DEFAULT_STRATEGY},
    {PngWriter::Packing::kPicture, PngWriter::Pixels::kRgb, PNG_FILTER_NONE, kCompressionLevel,
     Z_DEFAULT_STRATEGY},
    {PngWriter::Packing::kTile, PngWriter::Pixels::kPaletteIndices, PNG_FILTER_NONE, kCompressionLevel,
     Z_RLE},
    {PngWriter::Packing::kTile, PngWriter::Pixels::kRgb, PNG_FILTER_UP, kCompressionLevel, Z_RLE},
};

const PackingRow& PackingRowOf(PngWriter::Packing packing, PngWriter::Pixels pixels) {
  for (const PackingRow& row : kPackings) {
    if (row.packing == packing && row.pixels == pixels) return row;
  }
  return kPackings[0];
}

bool StartPng(png_structp png, png_infop info, int32_t width, int32_t height, bool rgb,
              const png_color* palette, png_text* text, int textCount, const PackingRow& packing) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_compression_level(png, packing.level);
  png_set_compression_strategy(png, packing.strategy);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, packing.filter);
  if (!rgb) png_set_PLTE(png, info, palette, kPaletteEntries);
  if (textCount > 0) png_set_text(png, info, text, textCount);
  png_write_info(png, info);
  return true;
}

bool WriteOneRow(png_structp png, const uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool EndPng(png_structp png, png_infop info, png_text* text, int textCount) {
  if (setjmp(png_jmpbuf(png))) return false;
  // png_write_end writes the texts not yet written: only these.
  if (textCount > 0) png_set_text(png, info, text, textCount);
  png_write_end(png, info);
  return true;
}

}  // namespace

PngWriter::PngWriter(FILE* out, int32_t width, int32_t height, Pixels pixels, const Palette& palette,
                     const std::vector<TextChunk>& text, Packing packing)
    : png_(new Png) {
  png_->out = out;
  png_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  if (png_->png != nullptr) png_->info = png_create_info_struct(png_->png);
  if (png_->info == nullptr) {
    ok_ = false;
    return;
  }
  png_set_write_fn(png_->png, &png_->out, WriteData, FlushData);
  // libpng refuses more than a million pixels a side unless told otherwise;
  // the format allows 2^31 - 1.
  png_set_user_limits(png_->png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_color colours[kPaletteEntries];
  for (int i = 0; i < kPaletteEntries; ++i) {
    colours[i].blue = palette[i * 4];
    colours[i].green = palette[i * 4 + 1];
    colours[i].red = palette[i * 4 + 2];
  }
  std::vector<png_text> chunks = PngTextsOf(text);
  ok_ = StartPng(png_->png, png_->info, width, height, pixels == Pixels::kRgb, colours, chunks.data(),
                 static_cast<int>(chunks.size()), PackingRowOf(packing, pixels));
}

PngWriter::~PngWriter() {
  png_destroy_write_struct(&png_->png, &png_->info);
  delete png_;
}

bool PngWriter::WriteRow(const uint8_t* row) {
  ok_ = ok_ && WriteOneRow(png_->png, row);
  return ok_;
}

bool PngWriter::Finish(const std::vector<TextChunk>& trailing) {
  std::vector<png_text> chunks = PngTextsOf(trailing);
  ok_ = ok_ && EndPng(png_->png, png_->info, chunks.data(), static_cast<int>(chunks.size()));
  return ok_;
}
