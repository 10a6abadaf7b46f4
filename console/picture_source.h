// --from: a PNG written by this program as the start of a new render, its
// map, view, size, colours and smoothing taken as the settings the options
// then change.
#pragma once

#include <string>

#include "engine/settings.h"

/// Puts what the PNG at path records (map, view, size, colormap and its
/// colours, smoothing) into settings, for a PNG render of that one map.
/// Empty when it could, else what is wrong with the file ("is not a PNG
/// file", "is cut off: ...", "has no Map text: ..."). A text it passes over
/// (a Seed that is no number) is a line on standard error.
std::string LoadPictureSettings(const char* path, EngineSettings& settings);

/// A render from a picture is never written over that picture: when the
/// name it would get is the source file itself, it is named after its code
/// and size instead ("EFEFEFEFEFEF.7680x4320.PNG").
void KeepSourcePicture(const char* sourcePath, EngineSettings& settings);
