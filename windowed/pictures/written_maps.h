// The exact maps of the pictures this program has written. A bitmap's name
// holds only the rounded letter code (-0.7 is written "E"), and its info
// file a rounded view; the engine tells the program the very map of every
// picture it finishes, and that is kept here for as long as the file stays
// as it was written.
#pragma once

#include <optional>
#include <string>

#include "engine/picture_text.h"

/// Remembers that the file at path (as it is on disk now) shows text's map.
/// Any thread.
void RememberWrittenMap(const std::string& path, const PictureText& text);

/// The map remembered for the file at path, when the file is still the one
/// written then (same device and inode, same size and time), by whichever
/// path it was named when remembered. Any thread.
std::optional<PictureText> WrittenMap(const std::string& path);

/// Forgets every map; for tests.
void ForgetWrittenMaps();
