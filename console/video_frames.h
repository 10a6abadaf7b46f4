// The frames of a zoom video coloured as the picture it starts from: the
// same counts, colours and smoothing as a PNG of each frame's view.
#pragma once

#include "engine/bitmap.h"
#include "engine/settings.h"
#include "engine/zoom_video.h"

/// Renders frames of the map s.specificCode names with palette, s.colouring
/// and s.smoothing, on s's kernel and threads: each frame the pixels a PNG
/// of its view holds. A histogram colouring looks at each frame's own
/// samples, as a picture of that view would.
FrameRender ColouredFrames(const EngineSettings& s, const Palette& palette);
