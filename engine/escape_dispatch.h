// Chooses the escape iteration for the processor the program runs on: one
// binary for any x86-64 machine, using the widest SIMD instructions present.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

/// True when the processor can run kernel (kAuto and kScalar always can).
bool KernelSupported(RenderKernel kernel);

/// The kernel that runs when wanted is asked for: kAuto becomes the widest
/// supported one, and a width the processor lacks falls back to the next
/// narrower width it has.
RenderKernel ResolveKernel(RenderKernel wanted);

/// Escape counts of a band of rows by a resolved kernel: pixel c of row i
/// starts at (xs[c], ys[i]) and its count goes to counts[i x width + c].
/// Every kernel gives EscapeCount's counts.
void ComputeBand(RenderKernel kernel, const CoefficientSet& set, const double* xs, int32_t width,
                 const double* ys, int32_t rows, uint8_t* counts);
