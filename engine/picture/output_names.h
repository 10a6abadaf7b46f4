// The names of the files a picture is written to: the picture (or matrix)
// itself and its info file.
#pragma once

#include <functional>
#include <string>

#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"

/// The name the settings give set's picture: the output name when one applies
/// (a random run with no limit of one picture names each by its code), else
/// the letter code and the output kind's extension (BMP, PNG, MAT). Never
/// the settings' source picture: see AwayFromSource.
std::string ImageFileName(const CoefficientSet& set, const EngineSettings& settings);

/// The name of set's raw values file (--npy), empty when none is asked for:
/// the name given, or in a random run that may write more than one picture
/// that name with the code before its extension ("counts.CODE.npy"), so that
/// no picture's values replace another's. Never the source picture.
std::string NpyFileName(const CoefficientSet& set, const EngineSettings& settings, bool randomRun);

/// The info file's name: the letter code and TXT, never the source picture.
std::string InfoFileName(const CoefficientSet& set, const EngineSettings& settings);

/// name, unless it is the same file as the settings' source picture: then
/// SizedName for set's code, with names that are the source taken.
std::string AwayFromSource(std::string name, const CoefficientSet& set, const EngineSettings& settings,
                           const char* extension);

/// name, unless a file (or a link) has it already: then SizedName for code,
/// with every existing name taken. For renders that must not replace what
/// is there, such as a map's neighbours beside a poster of it.
std::string AwayFromExisting(std::string name, const std::string& code, const EngineSettings& settings,
                             const char* extension);

/// The name of a render of code (letters alone) at the settings' size that
/// taken does not hold: the code and size with extension
/// ("CODE.640x480.PNG"), or with the first number from 2 that is free
/// ("CODE.640x480.2.PNG").
std::string SizedName(const std::string& code, const EngineSettings& settings, const char* extension,
                      const std::function<bool(const std::string&)>& taken);
