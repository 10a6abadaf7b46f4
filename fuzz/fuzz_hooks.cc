// The engine's two hooks for the fuzz targets: messages go nowhere and a run
// never stops on its own.
#include "engine/hooks.h"

void ScreenSink(const char*) {}

bool StopRequested() { return false; }
