// How the form becomes the engine's run settings when a run starts.
#pragma once

#include "engine/map/settings.h"
#include "windowed/parameters/form_values.h"

/// Copies the form into settings: check boxes become true or false, the random
/// box gives randomMode kNotGiven or kOff (never kOn), texts are cut, and
/// a cleared colormap box turns the colormap off but keeps its old path. The
/// Matlab box and png (the PNG box, which drovik's settings file keeps
/// rather than the form) give the output kind (OutputKindOf). The limit and
/// output-to-file boxes live only in the form and are not copied.
void CopyFormToSettings(const FormValues& form, bool png, EngineSettings& settings);
