// The console program's two engine hooks.
#include "engine/hooks.h"

#include "console/key_watch.h"
#include "console/screen_batch.h"

void ScreenSink(const char* text) { ShowOnScreen(text); }

bool StopRequested() { return KeyStopRequested(); }
