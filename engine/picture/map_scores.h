// Scores of many maps at once, each from a small render of it: for ranking
// the maps near a find before any is shown large.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/picture_rows.h"
#include "engine/map/quadratic_map.h"

/// The thumbnail size maps are scored at when nothing else is asked.
inline constexpr int32_t kThumbnailWidth = 160;
inline constexpr int32_t kThumbnailHeight = 120;

/// One map's score (engine/picture/picture_score) over the frame it was rendered in.
struct MapScore {
  CoefficientSet set;
  double score = 0;
  size_t index = 0;  ///< where the map stood in the list given
};

/// Renders each of maps over frame and scores its counts, each map on one
/// thread, machine.threads of them at once (0: one per processor), so that
/// many small pictures keep every core busy where one would not. Returns the
/// scores best first, maps of equal score in the order given. When cancel is
/// given and turns true, maps not yet begun are left out. Throws
/// std::bad_alloc when there is no memory for a render.
std::vector<MapScore> ScoreMaps(const std::vector<CoefficientSet>& maps, const PictureFrame& frame,
                                const RenderMachine& machine, const std::atomic<bool>* cancel = nullptr);
