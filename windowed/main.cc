// drovik: the dialog program. Its form holds the settings of a run, which
// it carries out on a worker thread while a status window lists the messages.
#include "windowed/windowed_app.h"

int main(int argc, char** argv) {
  WindowedApp app(argc, argv);
  return app.InitInstance() ? app.exec() : 0;
}
