/*
 * Builds engine hooks whose lambdas hold references to screen and keys, not copies.
 */
#include "console/console_hooks.h"

EngineHooks ConsoleHooks(ScreenBatch& screen, KeyWatch& keys) {
  EngineHooks hooks;
  hooks.ScreenSink = [&screen](const char* text) { screen.Add(text); };
  hooks.StopRequested = [&keys] { return keys.StopRequested(); };
  return hooks;
}
