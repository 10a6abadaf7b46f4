// The console program's two engine hooks.
#include "engine/hooks.h"

#include <cstdio>
#include <cstring>

#include "console/key_watch.h"

void ScreenSink(const char* text) {
  fwrite(text, 1, strlen(text), stdout);
  fflush(stdout);
}

bool StopRequested() { return KeyStopRequested(); }
