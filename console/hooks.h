// The console program's two engine hooks: standard output as the screen, a
// key press (or Ctrl-C) as the stop request.
#pragma once

/// Installs them; ombrith calls it once at start-up.
void InstallConsoleHooks();
