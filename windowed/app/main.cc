// drovik: the dialog program. Its form holds the settings of a run, which
// it carries out on a worker thread while a status window lists the messages.
#include <cstdio>
#include <cstring>

#include "program_version.h"
#include "windowed/app/windowed_app.h"

int main(int argc, char** argv) {
  // Answered before the application exists, so that it needs no display.
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--version") == 0) {
      printf("drovik %s\n", kProgramVersion);
      return 0;
    }
  }
  WindowedApp app(argc, argv);
  return app.InitInstance() ? app.exec() : app.ExitStatus();
}
