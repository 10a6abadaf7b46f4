// The dialog program's two engine hooks: messages go to the status window of
// the run, and a random run stops when its window asked it to.
#pragma once

/// Installs them; the application object calls it once at start-up.
void InstallWindowedHooks();
