// Takes the pictures of the README: the main dialog, the status window
// during and after a run, and the About box. Run it on any Qt platform
// (offscreen works) with an output folder; pictures are written there, and
// the run's own picture files in a temporary folder.
#include <QApplication>
#include <QDir>
#include "windowed/message_list.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "engine/run_entries.h"
#include "windowed/about_dialog.h"
#include "windowed/generation.h"
#include "windowed/main_dialog.h"
#include "windowed/prompts.h"
#include "windowed/settings_copy.h"
#include "windowed/status_window.h"
#include "windowed/windowed_app.h"

namespace {

/// Every question answered with its default button.
class DefaultAnswers : public Prompts {
 public:
  QMessageBox::StandardButton Message(QWidget*, const QString&, QMessageBox::Icon,
                                      QMessageBox::StandardButtons,
                                      QMessageBox::StandardButton answer) override {
    return answer;
  }
  QString FilePath(QWidget*, const FileDialogKind&) override { return {}; }
};

void Save(QWidget* window, const QString& path) {
  if (!window->grab().save(path)) fprintf(stderr, "could not write %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  WindowedApp app(argc, argv);
  if (argc < 2) {
    fprintf(stderr, "usage: drovik_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
  QTemporaryDir work;
  QDir::setCurrent(work.path());
  logPath = QDir(work.path()).filePath("OmbrithLog.txt").toStdString();
  DefaultAnswers answers;
  SetPrompts(&answers);

  MainDialog dialog({});
  dialog.OnInitDialog();
  dialog.show();
  QApplication::processEvents();
  Save(&dialog, out.filePath("drovik-main-dialog.png"));

  {
    AboutDialog about(&dialog);
    QTimer::singleShot(200, &about, [&] {
      Save(&about, out.filePath("drovik-about-box.png"));
      about.accept();
    });
    about.DoModal();
  }

  // An unlimited random run of large pictures at screen level 1: one
  // picture while the first is being written, then Abort, and one when the
  // run is over; then the window is closed.
  dialog.form.width = 1600;
  dialog.form.height = 1200;
  dialog.form.screenLevelIndex = 1;
  dialog.UpdateData(false);
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (currentStatusWindow == nullptr) return;
    const MessageList* list = currentStatusWindow->List();
    const QString last = list->Count() > 0 ? list->Line(list->Count() - 1) : QString();
    if (!last.startsWith("Each") || last.count('.') < 8) return;
    during.stop();
    Save(currentStatusWindow, out.filePath("drovik-status-running.png"));
    currentStatusWindow->OnCancel();  // Abort
  });
  QTimer after;
  QObject::connect(&after, &QTimer::timeout, [&] {
    if (currentStatusWindow == nullptr || currentStatusWindow->running) return;
    after.stop();
    QApplication::processEvents();
    Save(currentStatusWindow, out.filePath("drovik-status-finished.png"));
    currentStatusWindow->OnCancel();
  });
  during.start(5);
  after.start(50);
  dialog.GenerateFromForm();
  return 0;
}
