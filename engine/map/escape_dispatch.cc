#include "engine/map/escape_dispatch.h"

#include "engine/map/escape.h"
#include "engine/map/escape_lanes.h"

namespace {

/// Registers in flight per kernel: enough independent chains to keep both
/// floating-point pipes busy through the latency of one step (the peak probe
/// saturates at three on AVX-512), and one more to cover the refill of a
/// register; with their state and the twelve coefficients they still fit the
/// 32 vector registers without spilling.
constexpr int kGroups = 4;

/// One entry per instruction set, for the counts alone or with the squared
/// distances. flatten inlines the kernel, StepPoint and the lane operations
/// into the entry, so that all of it is compiled for that set.
template <bool KeepsDistance>
struct BandEntries {
  __attribute__((flatten)) static void Sse2(const CoefficientSet& set, const double* xs, int32_t width,
                                            const double* ys, int32_t rows, uint8_t* counts,
                                            double* squaredDistances) {
    EscapeBandLanes<2, kGroups, KeepsDistance>(set, xs, width, ys, rows, counts, squaredDistances);
  }
  __attribute__((target("avx2"), flatten)) static void Avx2(const CoefficientSet& set, const double* xs,
                                                            int32_t width, const double* ys, int32_t rows,
                                                            uint8_t* counts, double* squaredDistances) {
    EscapeBandLanes<4, kGroups, KeepsDistance>(set, xs, width, ys, rows, counts, squaredDistances);
  }
  __attribute__((target("avx512f"), flatten)) static void Avx512(const CoefficientSet& set, const double* xs,
                                                                 int32_t width, const double* ys,
                                                                 int32_t rows, uint8_t* counts,
                                                                 double* squaredDistances) {
    EscapeBandLanes<8, kGroups, KeepsDistance>(set, xs, width, ys, rows, counts, squaredDistances);
  }
  /// The reference: EscapeOf pixel by pixel.
  static void Scalar(const CoefficientSet& set, const double* xs, int32_t width, const double* ys,
                     int32_t rows, uint8_t* counts, double* squaredDistances) {
    for (int32_t i = 0; i < rows; ++i, counts += width) {
      for (int32_t c = 0; c < width; ++c) {
        const Escape escape = EscapeOf<KeepsDistance>(set, xs[c], ys[i]);
        counts[c] = static_cast<uint8_t>(escape.count);
        if constexpr (KeepsDistance) squaredDistances[c] = escape.squaredDistance;
      }
      if constexpr (KeepsDistance) squaredDistances += width;
    }
  }
};

}  // namespace

bool KernelSupported(RenderKernel kernel) {
  switch (kernel) {
    case RenderKernel::kAvx512: return __builtin_cpu_supports("avx512f");
    case RenderKernel::kAvx2: return __builtin_cpu_supports("avx2");
    default: return true;  // SSE2 is part of x86-64
  }
}

RenderKernel ResolveKernel(RenderKernel wanted) {
  if (wanted == RenderKernel::kScalar || wanted == RenderKernel::kSse2) return wanted;
  if (wanted != RenderKernel::kAvx2 && KernelSupported(RenderKernel::kAvx512)) return RenderKernel::kAvx512;
  if (KernelSupported(RenderKernel::kAvx2)) return RenderKernel::kAvx2;
  return RenderKernel::kSse2;
}

void ComputeBand(RenderKernel kernel, const CoefficientSet& set, const double* xs, int32_t width,
                 const double* ys, int32_t rows, uint8_t* counts, double* squaredDistances) {
  if (squaredDistances == nullptr) {
    CallForKernel<BandEntries<false>>(kernel, set, xs, width, ys, rows, counts, nullptr);
  } else {
    CallForKernel<BandEntries<true>>(kernel, set, xs, width, ys, rows, counts, squaredDistances);
  }
}
