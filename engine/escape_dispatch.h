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

/// Escape counts of the width pixels of one row whose start points are
/// (xs[c], y), by a resolved kernel. Every kernel gives EscapeCount's counts.
void ComputeRow(RenderKernel kernel, const CoefficientSet& set, const double* xs, double y,
                int32_t width, uint8_t* counts);
