// What a run changes as it goes: the current set, the search's orbit, the
// step counter, the pictures written and the generator. An Engine owns one
// and hands it to the search and the renderer; it carries over from one run
// to the next.
#pragma once

#include <cstdint>

#include "engine/map/quadratic_map.h"

struct RunState {
  CoefficientSet currentSet;
  double orbitX = 0.0, orbitY = 0.0;  ///< the search candidate's orbit point
  /// Steps of the search's candidate (kAccepted: accepted), or the escape
  /// count of the last pixel rendered.
  int32_t iterationCount = 0;
  int32_t fractalCount = 0;  ///< pictures written in the current run
  int32_t belowScoreCount = 0;  ///< finds of the current run dropped for their score
  int32_t failedCount = 0;      ///< files of the current run that could not be written
  /// Finds of the current sharded run whose files were whole on disk
  /// already, from an earlier try: counted as kept, not rendered again.
  int32_t onDiskCount = 0;
  uint32_t generator = 0;    ///< the engine's own pseudo-random state
  /// The generator state the current set was drawn from: a run seeded with
  /// it draws that set first.
  uint32_t drawnFrom = 0;
};
