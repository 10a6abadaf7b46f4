// Rows computed on several threads and handed on one at a time, in order, on
// the calling thread: the picture's rows reach the file bottom-up as before
// while every core computes.
#pragma once

#include <cstdint>
#include <functional>

/// Rows in flight per thread: enough that no thread waits on a slow row of
/// another, few enough that memory stays a few rows whatever the height.
constexpr int32_t kRowsPerThread = 4;
/// Most threads one picture uses, whatever the setting asks.
constexpr int32_t kMaxRenderThreads = 256;

/// Fills counts (width bytes) for one row.
using RowCompute = std::function<void(int32_t row, uint8_t* counts)>;
/// Takes one finished row; false stops the picture.
using RowDeliver = std::function<bool(int32_t row, const uint8_t* counts)>;

/// Computes rows height - 1 down to 0 and passes each to deliver in that
/// order, on the calling thread. Up to threads threads compute (the caller
/// among them), taking the next row whenever they are free; at most
/// threads x kRowsPerThread rows are held at a time. Returns false when
/// deliver stopped the picture; rows already begun are then finished and
/// dropped.
bool ComputeRowsBottomUp(int32_t height, int32_t width, int32_t threads, const RowCompute& compute,
                         const RowDeliver& deliver);

/// The threads a render uses for the setting: the setting, or one per
/// processor for 0 or less; at most kMaxRenderThreads.
int32_t RenderThreadCount(int32_t setting);
