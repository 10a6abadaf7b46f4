// The names of the files a picture is written to: the picture (or matrix)
// itself and its info file.
#pragma once

#include <string>

#include "engine/quadratic_map.h"
#include "engine/settings.h"

/// The name the settings give set's picture: the output name when one applies
/// (a random run with no limit of one picture names each by its code), else
/// the letter code and MAT (a text matrix), PNG or BMP. Never the settings'
/// source picture: see AwayFromSource.
std::string ImageFileName(const CoefficientSet& set, const EngineSettings& settings);

/// The name of set's raw values file (--npy), empty when none is asked for:
/// the name given, or in a random run that may write more than one picture
/// that name with the code before its extension ("counts.CODE.npy"), so that
/// no picture's values replace another's. Never the source picture.
std::string NpyFileName(const CoefficientSet& set, const EngineSettings& settings, bool randomRun);

/// The info file's name: the letter code and TXT, never the source picture.
std::string InfoFileName(const CoefficientSet& set, const EngineSettings& settings);

/// name, unless it is the same file as the settings' source picture: then
/// the code and size with extension ("CODE.640x480.PNG"), or with the first
/// number that does not name the source ("CODE.640x480.2.PNG").
std::string AwayFromSource(std::string name, const CoefficientSet& set, const EngineSettings& settings,
                           const char* extension);
