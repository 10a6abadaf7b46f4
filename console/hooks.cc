/*
 * Hands the engine its screen output and stop test in one call.
 */
#include "console/hooks.h"

#include "console/key_watch.h"
#include "console/screen_batch.h"
#include "engine/hooks.h"

void InstallConsoleHooks() { InstallEngineHooks(EngineHooks{ShowOnScreen, KeyStopRequested}); }
