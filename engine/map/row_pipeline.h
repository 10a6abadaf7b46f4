// Rows computed on several threads and handed on one at a time, in order, on
// the calling thread: the picture's rows reach the file bottom-up as before
// while every core computes.
#pragma once

#include <cstdint>
#include <functional>

/// Bands in flight per thread: enough that no thread waits on a slow band
/// of another, few enough that memory stays a few rows whatever the height.
constexpr int32_t kBandsPerThread = 4;
/// Most threads one picture uses, whatever the setting asks.
constexpr int32_t kMaxRenderThreads = 256;

/// Fills the counts (width bytes a row) of a band of rows, bottom-up: rows
/// firstRow, firstRow - 1, ..., firstRow - rows + 1, row i of the band at
/// counts + i x width.
using BandCompute = std::function<void(int32_t firstRow, int32_t rows, uint8_t* counts)>;
/// Takes one finished row; false stops the picture.
using RowDeliver = std::function<bool(int32_t row, const uint8_t* counts)>;

/// A band compute that also fills the band's squared distances, laid out as
/// its counts, 8 bytes a pixel.
using DistanceBandCompute =
    std::function<void(int32_t firstRow, int32_t rows, uint8_t* counts, double* squaredDistances)>;
/// Takes one finished row with its squared distances; false stops the picture.
using DistanceRowDeliver =
    std::function<bool(int32_t row, const uint8_t* counts, const double* squaredDistances)>;

/// Computes rows height - 1 down to 0 in bands of rowsPerBand rows and
/// passes each row to deliver in that order, on the calling thread. Up to
/// threads threads compute (the caller among them), each taking the next
/// band whenever it is free; at most threads x kBandsPerThread bands are held
/// at a time. Returns false when deliver stopped the picture; bands already
/// begun are then finished and dropped.
bool ComputeRowsBottomUp(int32_t height, int32_t width, int32_t threads, int32_t rowsPerBand,
                         const BandCompute& compute, const RowDeliver& deliver);
/// ComputeRowsBottomUp for counts with squared distances: the bands held
/// take 9 bytes a pixel instead of 1.
bool ComputeRowsAndDistancesBottomUp(int32_t height, int32_t width, int32_t threads, int32_t rowsPerBand,
                                     const DistanceBandCompute& compute, const DistanceRowDeliver& deliver);

/// The threads a render uses for the setting: the setting, or one per
/// processor for 0 or less; at most kMaxRenderThreads.
int32_t RenderThreadCount(int32_t setting);
