// The console program's engine hooks: standard output as the screen, a key
// press (or Ctrl-C) as the stop request.
#pragma once

#include "console/key_watch.h"
#include "console/screen_batch.h"
#include "engine/finds/hooks.h"

/// Hooks that show messages through screen and ask keys whether to stop;
/// both must outlive the engine the hooks are handed to.
EngineHooks ConsoleHooks(ScreenBatch& screen, KeyWatch& keys);
