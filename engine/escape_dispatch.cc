#include "engine/escape_dispatch.h"

#include "engine/escape.h"
#include "engine/escape_lanes.h"

namespace {

/// Registers in flight per kernel: enough independent chains to keep both
/// floating-point pipes busy through the latency of one step.
constexpr int kGroups = 4;

// One entry per instruction set. flatten inlines the kernel, StepPoint and the
// lane operations into the entry, so that all of it is compiled for that set.
__attribute__((flatten)) void RowSse2(const CoefficientSet& set, const double* xs, double y,
                                      int32_t width, uint8_t* counts, RowScratch& scratch) {
  EscapeRowLanes<2, kGroups>(set, xs, y, width, counts, scratch);
}

__attribute__((target("avx2"), flatten)) void RowAvx2(const CoefficientSet& set, const double* xs,
                                                      double y, int32_t width, uint8_t* counts,
                                                      RowScratch& scratch) {
  EscapeRowLanes<4, kGroups>(set, xs, y, width, counts, scratch);
}

__attribute__((target("avx512f"), flatten)) void RowAvx512(const CoefficientSet& set,
                                                           const double* xs, double y,
                                                           int32_t width, uint8_t* counts,
                                                           RowScratch& scratch) {
  EscapeRowLanes<8, kGroups>(set, xs, y, width, counts, scratch);
}

void RowScalar(const CoefficientSet& set, const double* xs, double y, int32_t width,
               uint8_t* counts) {
  for (int32_t c = 0; c < width; ++c) counts[c] = static_cast<uint8_t>(EscapeCount(set, xs[c], y));
}

}  // namespace

bool KernelSupported(RenderKernel kernel) {
  switch (kernel) {
    case RenderKernel::kAvx512:
      return __builtin_cpu_supports("avx512f");
    case RenderKernel::kAvx2:
      return __builtin_cpu_supports("avx2");
    default:
      return true;  // SSE2 is part of x86-64
  }
}

RenderKernel ResolveKernel(RenderKernel wanted) {
  if (wanted == RenderKernel::kScalar || wanted == RenderKernel::kSse2) return wanted;
  if (wanted != RenderKernel::kAvx2 && KernelSupported(RenderKernel::kAvx512)) return RenderKernel::kAvx512;
  if (KernelSupported(RenderKernel::kAvx2)) return RenderKernel::kAvx2;
  return RenderKernel::kSse2;
}

void ComputeRow(RenderKernel kernel, const CoefficientSet& set, const double* xs, double y,
                int32_t width, uint8_t* counts) {
  // Each rendering thread gathers its rows' start points in its own room,
  // which grows to the widest row once and is then reused.
  thread_local RowScratch scratch;
  switch (kernel) {
    case RenderKernel::kAvx512:
      return RowAvx512(set, xs, y, width, counts, scratch);
    case RenderKernel::kAvx2:
      return RowAvx2(set, xs, y, width, counts, scratch);
    case RenderKernel::kSse2:
      return RowSse2(set, xs, y, width, counts, scratch);
    default:
      return RowScalar(set, xs, y, width, counts);
  }
}
