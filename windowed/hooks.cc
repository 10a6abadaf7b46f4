// The dialog program's two engine hooks: messages go to the status window
// of the run, and a random run stops when its window asked it to.
#include "engine/hooks.h"

#include "windowed/generation.h"
#include "windowed/status_window.h"

void ScreenSink(const char* text) {
  if (messageWindow != nullptr) messageWindow->AppendMessage(text);
}

bool StopRequested() { return messageWindow != nullptr && messageWindow->abortRequested; }
