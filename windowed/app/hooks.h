// The dialog program's engine hooks: messages go to the status window of the
// run, a random run stops when its window asked it to, and finished pictures
// are told to the gallery through PictureNotices.
#pragma once

/// Installs them; the application object calls it once at start-up.
void InstallWindowedHooks();
