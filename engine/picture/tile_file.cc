#include "engine/picture/tile_file.h"

#include <jpeglib.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <vector>

#include "engine/files/output_file.h"
#include "engine/files/regular_file.h"
#include "engine/picture/png_writer.h"

const TileFormatRow& TileFormatRowOf(TileFormat format) {
  for (const TileFormatRow& row : kTileFormats) {
    if (row.format == format) return row;
  }
  return kTileFormats[0];
}

std::optional<TileFormat> TileFormatOfName(std::string_view name) {
  for (const TileFormatRow& row : kTileFormats) {
    if (name == row.name) return row.format;
  }
  return std::nullopt;
}

namespace {

bool WritePngTile(FILE* out, const TilePixels& tile) {
  const bool rgb = tile.palette == nullptr;
  const Palette none{};
  PngWriter png(out, tile.width, tile.height,
                rgb ? PngWriter::Pixels::kRgb : PngWriter::Pixels::kPaletteIndices,
                rgb ? none : *tile.palette, {}, PngWriter::Packing::kTile);
  const size_t rowBytes = static_cast<size_t>(tile.width) * (rgb ? 3 : 1);
  for (int32_t y = 0; y < tile.height && png.ok(); ++y) png.WriteRow(tile.pixels + y * rowBytes);
  return png.Finish();
}

// libjpeg reports a failure by its error_exit, which must not return: it
// jumps back to the setjmp of the one small guard below, whose frame holds
// nothing that needs destroying.

struct JpegError {
  jpeg_error_mgr manager;
  jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1); }
void Silent(j_common_ptr, int) {}

bool CompressJpeg(jpeg_compress_struct& info, JpegError& error, FILE* out, const TilePixels& tile) {
  if (setjmp(error.back)) return false;
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(tile.width);
  info.image_height = static_cast<JDIMENSION>(tile.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegTileQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const size_t rowBytes = static_cast<size_t>(tile.width) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(tile.pixels + info.next_scanline * rowBytes);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

bool WriteJpegTile(FILE* out, const TilePixels& tile) {
  if (tile.palette != nullptr) return false;
  jpeg_compress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpBack;
  error.manager.emit_message = Silent;
  const bool ok = CompressJpeg(info, error, out, tile);
  jpeg_destroy_compress(&info);
  return ok;
}

}  // namespace

int WriteTileFile(const std::string& path, TileFormat format, const TilePixels& tile) {
  OutputFile file(path);
  FILE* out = file.ok() ? file.stream() : nullptr;
  if (out != nullptr) {
    const bool written = format == TileFormat::kPng ? WritePngTile(out, tile) : WriteJpegTile(out, tile);
    if (!written || ferror(out)) file.Fail(errno != 0 ? errno : EIO);
  }
  if (!file.Finish()) return file.error() != 0 ? file.error() : EIO;
  return 0;
}

std::optional<std::vector<uint8_t>> ReadPngRgb(const std::string& path, int32_t width, int32_t height) {
  RegularFile file(path);
  FILE* in = file.ok() ? file.ReleaseToStream() : nullptr;
  if (in == nullptr) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::optional<std::vector<uint8_t>> rgb;
  if (png_image_begin_read_from_stdio(&image, in) != 0) {
    // 8-bit RGB out of 8-bit RGB or palette: libpng copies or looks up
    // the bytes and changes none (no gamma is applied between like kinds).
    image.format = PNG_FORMAT_RGB;
    if (image.width == static_cast<png_uint_32>(width) && image.height == static_cast<png_uint_32>(height)) {
      rgb.emplace(static_cast<size_t>(width) * height * 3);
      if (png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) == 0) rgb.reset();
    }
  }
  png_image_free(&image);
  fclose(in);
  return rgb;
}
