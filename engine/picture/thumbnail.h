// A picture made small for a page of many: each thumbnail pixel the mean, in
// linear light as --aa averages its samples (engine/colour/smoothing), of a
// step x step block of the picture's pixels. The step is the least whole
// number that brings the longer side within the thumbnail's; a block cut
// off by the right or bottom edge is filled out with the edge's last column
// or row, so no pixel of the picture is dropped. The picture is read a row
// at a time and the thumbnail written as its rows are whole, so memory is a
// row of each whatever the picture's size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// The longer side of a thumbnail, at most.
inline constexpr int32_t kThumbnailSide = 256;

/// WriteThumbnail's problem when the fault is the output's, not the picture's.
inline constexpr const char* kThumbnailNotWritten = "could not be written";

/// A thumbnail's size: each side of the picture divided by step, rounded up.
struct ThumbnailSize {
  int32_t step = 1;  ///< picture pixels a side averaged into one
  int32_t width = 0, height = 0;
};

/// The size of the thumbnail of a width x height picture whose longer side
/// is to be at most side.
ThumbnailSize ThumbnailSizeOf(int32_t width, int32_t height, int32_t side = kThumbnailSide);

/// Reads the picture of ours on in (at its start), which its texts say is
/// width x height, and writes its thumbnail on out as an RGB PNG without
/// texts. Empty when it is whole; else what went wrong: the picture's
/// problem as ReadPicturePngRgb says it ("is damaged (...)"), or
/// kThumbnailNotWritten.
std::string WriteThumbnail(FILE* in, int32_t width, int32_t height, FILE* out);
