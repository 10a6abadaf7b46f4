// The frames of a zoom video coloured as the picture it starts from: the
// same counts, colours and smoothing as a PNG of each frame's view. ombrith
// --video and drovik's "Make Video..." both render through these, so that
// the same choices give the same file.
#pragma once

#include "engine/map/palette_entries.h"
#include "engine/map/picture_rows.h"
#include "engine/map/settings.h"
#include "engine/picture/picture_text.h"
#include "engine/video/zoom_video.h"

/// Renders frames of look's map (look.set) with palette, look.colouring and
/// look.smoothing on machine: each frame the pixels a PNG of its view holds.
/// look's frame is not used. A histogram colouring looks at each frame's
/// own samples, as a picture of that view would.
FrameRender ColouredFrames(const PictureText& look, const Palette& palette, const RenderMachine& machine);

/// ColouredFrames for frames of any map: each frame's own set (and its own
/// colouring when it has one) in place of look's.
VideoFrameRender ColouredVideoFrames(const PictureText& look, const Palette& palette, const RenderMachine& machine);

/// The look of the frames settings s ask for: the map s.specificCode names,
/// s.smoothing and s.colouring.
PictureText VideoLook(const EngineSettings& s);
