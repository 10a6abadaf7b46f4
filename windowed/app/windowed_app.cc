#include "windowed/app/windowed_app.h"

#include <QFile>
#include <clocale>
#include <cstdio>

#include "windowed/app/log_location.h"
#include "windowed/app/manual_text.h"
#include "windowed/form/about_dialog.h"
#include "windowed/form/main_dialog.h"
#include "windowed/parameters/app_settings.h"
#include "windowed/picture_windows/gallery_window.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/widgets/program_icon.h"

namespace {

/// The Help menu of every picture window: the manual page built in, and the
/// About box the form shows.
HelpCommands ProgramHelp() {
  return {DrovikManualPage(), [](QWidget* window) {
            AboutDialog about(window);
            about.DoModal();
          }};
}

}  // namespace

WindowedApp::WindowedApp(int& argc, char** argv)
    : QApplication(argc, argv),
      runs_([this](const QString& path, const PictureText& text) { RememberMap(path, text); }),
      settingsPath_(AppSettingsPath()), saveChoices_(RememberedSaveChoices(settingsPath_)),
      help_(ProgramHelp()), favourites_(FavouritesPath()) {
  // Qt takes the user's locale for everything; the engine's "%g" and "%ld"
  // must keep a decimal point whatever it says.
  setlocale(LC_NUMERIC, "C");
  setWindowIcon(ProgramIcon());
  runs_.SetLogPath(LogPathFor(QFile::encodeName(applicationDirPath()).toStdString()));
}

WindowedApp::~WindowedApp() = default;  // window_ goes before the application

void WindowedApp::RememberMap(const QString& path, const PictureText& text) {
  writtenMaps_.Remember(QFile::encodeName(path).toStdString(), text);
}

bool WindowedApp::InitInstance() {
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  if (!arguments.isEmpty() && arguments.first() == QStringLiteral("--gallery")) {
    window_ = std::make_unique<GalleryWindow>(arguments.value(1, QStringLiteral(".")), PictureParts());
    window_->show();
    return true;
  }
  if (!arguments.isEmpty() && arguments.first() == QStringLiteral("--view")) {
    if (arguments.size() < 2) {
      fprintf(stderr, "drovik: --view needs the picture file to show\n");
      exitStatus_ = kUsageStatus;
      return false;
    }
    window_ = std::make_unique<ViewerWindow>(arguments[1], PictureParts());
    window_->show();
    return true;
  }
  MainDialog dialog(runs_, PictureParts(), arguments);
  dialog.DoModal();
  exitStatus_ = dialog.ExitStatus();
  return false;
}
