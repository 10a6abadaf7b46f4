#include "windowed/windowed_app.h"

#include <QFile>
#include <clocale>

#include "windowed/generation.h"
#include "windowed/hooks.h"
#include "windowed/log_location.h"
#include "windowed/main_dialog.h"
#include "windowed/program_icon.h"

WindowedApp::WindowedApp(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt takes the user's locale for everything; the engine's "%g" and "%ld"
  // must keep a decimal point whatever it says.
  setlocale(LC_NUMERIC, "C");
  InstallWindowedHooks();
  setWindowIcon(ProgramIcon());
  logPath = LogPathFor(QFile::encodeName(applicationDirPath()).toStdString());
}

WindowedApp::~WindowedApp() = default;

bool WindowedApp::InitInstance() {
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  MainDialog dialog(arguments);
  dialog.DoModal();
  exitStatus_ = dialog.ExitStatus();
  return false;
}
