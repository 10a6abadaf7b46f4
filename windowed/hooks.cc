/*
 * Links the engine to the status window; while messageWindow is null, text is dropped and no abort
 * is reported.
 */
#include "windowed/hooks.h"

#include "engine/hooks.h"
#include "windowed/generation.h"
#include "windowed/status_window.h"

namespace {

void ShowInStatusWindow(const char* text) {
  if (messageWindow != nullptr) messageWindow->AppendMessage(text);
}

bool AbortRequested() { return messageWindow != nullptr && messageWindow->abortRequested; }

}  // namespace

// The initializers are positional, so their order must match EngineHooks' fields.
void InstallWindowedHooks() { InstallEngineHooks(EngineHooks{ShowInStatusWindow, AbortRequested}); }
