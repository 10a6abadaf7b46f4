// Chooses the escape iteration for the processor the program runs on: one
// binary for any x86-64 machine, using the widest SIMD instructions present.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"

/// True when the processor can run kernel (kAuto and kScalar always can).
bool KernelSupported(RenderKernel kernel);

/// The kernel that runs when wanted is asked for: kAuto becomes the widest
/// supported one, and a width the processor lacks falls back to the next
/// narrower width it has.
RenderKernel ResolveKernel(RenderKernel wanted);

/// Every kernel, the scalar reference first; kAuto aside.
constexpr RenderKernel kEveryKernel[] = {RenderKernel::kScalar, RenderKernel::kSse2, RenderKernel::kAvx2,
                                         RenderKernel::kAvx512};

/// "scalar", "sse2", "avx2", "avx512" or "auto", for messages and test names.
constexpr const char* KernelName(RenderKernel kernel) {
  switch (kernel) {
    case RenderKernel::kScalar: return "scalar";
    case RenderKernel::kSse2: return "sse2";
    case RenderKernel::kAvx2: return "avx2";
    case RenderKernel::kAvx512: return "avx512";
    default: return "auto";
  }
}

/// Doubles in one register of a resolved kernel; 1 for the scalar iteration.
constexpr int LanesPerRegister(RenderKernel kernel) {
  switch (kernel) {
    case RenderKernel::kAvx512: return 8;
    case RenderKernel::kAvx2: return 4;
    case RenderKernel::kSse2: return 2;
    default: return 1;
  }
}

/// Calls the entry of Entries for a resolved kernel. Entries has one static
/// function per instruction set, Avx512, Avx2, Sse2 and Scalar, each compiled
/// for its own set: the one place where a kernel becomes instructions.
template <typename Entries, typename... Args>
decltype(auto) CallForKernel(RenderKernel kernel, Args&&... args) {
  switch (kernel) {
    case RenderKernel::kAvx512: return Entries::Avx512(std::forward<Args>(args)...);
    case RenderKernel::kAvx2: return Entries::Avx2(std::forward<Args>(args)...);
    case RenderKernel::kSse2: return Entries::Sse2(std::forward<Args>(args)...);
    default: return Entries::Scalar(std::forward<Args>(args)...);
  }
}

/// Escape counts of a band of rows by a resolved kernel: pixel c of row i
/// starts at (xs[c], ys[i]) and its count goes to counts[i x width + c].
/// Every kernel gives EscapeCount's counts. When squaredDistances is given
/// (rows x width doubles), EscapeOf's squared distance of each pixel goes
/// there too, by a kernel that keeps them; without it the counts-only kernel
/// runs, as fast as ever.
void ComputeBand(RenderKernel kernel, const CoefficientSet& set, const double* xs, int32_t width,
                 const double* ys, int32_t rows, uint8_t* counts, double* squaredDistances = nullptr);
