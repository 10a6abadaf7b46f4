// Shared by the tests of the picture windows: a map to show, the test that a
// viewer shows a view, and the picture the engine renders to compare with.
#pragma once

#include <QImage>

#include "engine/map/escape.h"
#include "engine/map/palette_entries.h"
#include "engine/picture/picture_text.h"

class ViewerWindow;

/// Milliseconds a test waits for a render or a window: generous, since a
/// loaded machine may be slow, and a test goes on as soon as it holds.
constexpr int kLongWait = 120000;

/// The map of code over the view -1.5..2.5 by 1..-2 at 640 x 480, where the
/// codes the tests use have detail.
PictureText TestMap(const char* code);

/// Whether two frames are the same view at the same size, to the bit.
bool SameFrame(const PictureFrame& a, const PictureFrame& b);

/// Whether viewer shows frame: the canvas can change size while a test
/// waits (the bounds line wraps), so a test waits for the frame it asked for.
bool Showing(const ViewerWindow& viewer, const PictureFrame& frame);

/// The picture the engine renders of set over frame, in palette's colours.
QImage EngineImage(const CoefficientSet& set, const PictureFrame& frame, const Palette& palette);
