#include "engine/picture/bitmap.h"

namespace {

void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

int64_t PaddedRowLength(int32_t width) {
  if (width < 1) return 0;
  return (static_cast<int64_t>(width) + 3) / 4 * 4;
}

int64_t BitmapFileSize(int32_t width, int32_t height) {
  return kPixelDataOffset + PaddedRowLength(width) * (height > 0 ? height : 0);
}

bool BitmapSizeFits(int32_t width, int32_t height) { return BitmapFileSize(width, height) <= UINT32_MAX; }

std::array<uint8_t, 54> BitmapHeaders(int32_t width, int32_t height) {
  std::array<uint8_t, 54> h{};
  const int64_t imageSize = BitmapFileSize(width, height) - kPixelDataOffset;
  h[0] = 'B';
  h[1] = 'M';
  PutLittleEndian(&h[2], static_cast<uint32_t>(kPixelDataOffset + imageSize), 4);
  PutLittleEndian(&h[10], kPixelDataOffset, 4);
  PutLittleEndian(&h[14], 40, 4);
  PutLittleEndian(&h[18], static_cast<uint32_t>(width), 4);
  PutLittleEndian(&h[22], static_cast<uint32_t>(height), 4);
  PutLittleEndian(&h[26], 1, 2);
  PutLittleEndian(&h[28], 8, 2);
  PutLittleEndian(&h[34], static_cast<uint32_t>(imageSize), 4);
  PutLittleEndian(&h[46], kPaletteEntries, 4);
  PutLittleEndian(&h[50], kPaletteEntries, 4);
  return h;
}

void WriteBitmapHead(FILE* bitmap, int32_t width, int32_t height, const Palette& palette) {
  const auto headers = BitmapHeaders(width, height);
  fwrite(headers.data(), 1, headers.size(), bitmap);
  fwrite(palette.data(), 1, palette.size(), bitmap);
}
