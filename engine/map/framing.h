// Framing a picture on its map's slow region: a coarse preview of the run's
// view finds where pixels escape slowly, and the picture shows that part,
// with a margin, at the picture's own aspect.
#pragma once

#include <cstdint>

#include "engine/map/escape.h"
#include "engine/map/picture_rows.h"
#include "engine/map/quadratic_map.h"

/// The preview's longer side in pixels; the other follows the picture's
/// aspect (160 x 120 for a 640 x 480 picture).
constexpr int32_t kPreviewLongSide = 160;
/// A preview pixel belongs to the slow region when its count is at least
/// this: half the step cap.
constexpr int kSlowCount = kStepCap / 2;
/// The margin on each side, as a share of the slow region's extent that way.
constexpr double kFrameMargin = 0.1;

/// The preview of a picture of view's size: the same bounds, kPreviewLongSide
/// pixels along its longer side, at least 1 along each.
PictureFrame PreviewOf(const PictureFrame& view);

/// The bounds of the picture of set that view's size should show: the
/// smallest rectangle at the picture's aspect (square pixels) that holds the
/// slow region of a preview of view with kFrameMargin around it, each bound
/// then rounded outward to a thousandth of the frame's smaller side so that
/// it reads as a short decimal. view itself when the preview has no slow
/// pixel, or when view's bounds or size leave nothing to preview (not
/// finite, zero wide or high, no pixels).
PictureFrame FramedView(const CoefficientSet& set, const PictureFrame& view, const RenderMachine& machine);
