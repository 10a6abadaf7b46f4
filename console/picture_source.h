// --from: a PNG written by this program as the start of a new render, its
// map, view, size, colours and smoothing taken as the settings the options
// then change.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/map/picture_record.h"
#include "engine/map/settings.h"

/// Puts what the PNG at path records (map, view, size, colormap and its
/// colours, smoothing) into settings, for a PNG render of that one map, and
/// makes path the run's source picture, which no output replaces. Empty when
/// it could, else what is wrong with the file ("is not a PNG file", "is cut
/// off: ...", "has no Map text: ..."); only a regular file is opened. A text
/// it passes over (a Seed that is no number) is a line on standard error.
std::string LoadPictureSettings(const char* path, EngineSettings& settings);

/// What the PNG at path records (its map, view and size, ...), or what is
/// wrong with it, as LoadPictureSettings reads it.
std::pair<std::optional<PictureText>, std::string> ReadPictureText(const char* path);
