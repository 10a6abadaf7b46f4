// The names of the files a picture is written to: the picture (or matrix)
// itself and its info file.
#pragma once

#include <string>

#include "engine/quadratic_map.h"
#include "engine/settings.h"

/// The name the settings give set's picture: the output name when one applies
/// (a random run with no limit of one picture names each by its code), else
/// the letter code and MAT (a text matrix), PNG or BMP.
std::string ImageFileName(const CoefficientSet& set, const EngineSettings& settings);

/// The info file's name: the letter code and TXT.
std::string InfoFileName(const CoefficientSet& set);
