// The dialog program's engine hooks: messages go to the status window of the
// run, a random run stops when its window asked it to, and finished pictures
// are told to the gallery through PictureNotices.
#pragma once

#include "engine/hooks.h"

/// The hooks of drovik's engine.
EngineHooks WindowedHooks();
