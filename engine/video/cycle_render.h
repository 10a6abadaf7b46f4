// A colour-cycling video's frames as the zoom video's writer asks for them:
// the picture rendered once, at the first frame asked for, and each frame
// recoloured from it.
#pragma once

#include <cstdint>

#include "engine/map/palette_entries.h"
#include "engine/map/picture_record.h"
#include "engine/map/picture_rows.h"
#include "engine/video/cycle_video.h"
#include "engine/video/zoom_video.h"

/// Renders frames first, first + 1, ... of cycle, one a call, in that order
/// (as MakeZoomFrames asks for them): look (its map, smoothing and
/// colouring) over the frame's view and size with palette, recoloured at
/// cycle.OffsetAt(k). The view is the same in every frame; the first call
/// renders it, and a cancel during that render ends it.
FrameRender CyclingFrames(const PictureText& look, const Palette& palette, const RenderMachine& machine,
                          const CycleFrames& cycle, int64_t first);
