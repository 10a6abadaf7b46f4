// The ceiling the renderer is measured against: the map's step and the
// pixel escape test, exactly as the kernels evaluate them, on chains that
// never leave the registers, with nothing else to do. No picture can be
// rendered faster than this on the same machine.
#pragma once

#include <cstdint>

#include "engine/map/settings.h"

/// Map steps per second that the probe reaches with this kernel, chains
/// registers in flight per thread (1 to kMostProbeChains) and threads
/// threads, over about seconds seconds of wall time.
double ProbeStepRate(RenderKernel kernel, int32_t chains, int32_t threads, double seconds);

/// Most chains per thread the probe can run.
constexpr int32_t kMostProbeChains = 8;

/// The best rate over chain counts 2 to kMostProbeChains: the machine's peak
/// for this kernel and thread count, as near as one short measurement gets.
double PeakStepRate(RenderKernel kernel, int32_t threads, double secondsPerChainCount);
