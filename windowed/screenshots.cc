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

#include "engine/search.h"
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
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir work;
  QDir::setCurrent(work.path());
  logPath = QDir(work.path()).filePath("OmbrithLog.txt").toStdString();
  DefaultAnswers answers;
  SetPrompts(&answers);

  MainDialog dialog({});
  dialog.OnInitDialog();
  dialog.show();
  QApplication::processEvents();
  Save(&dialog, out.filePath("main-dialog.png"));

  {
    AboutDialog about(&dialog);
    QTimer::singleShot(200, &about, [&] {
      Save(&about, out.filePath("about-box.png"));
      about.accept();
    });
    about.DoModal();
  }

  // A random run of three small pictures: one picture during the run, one
  // when it is over, then the window is closed.
  dialog.form.width = 320;
  dialog.form.height = 240;
  dialog.form.maximumNumber = 3;
  dialog.UpdateData(false);
  QTimer during;
  during.setSingleShot(true);
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (currentStatusWindow != nullptr && currentStatusWindow->List()->Count() >= 4)
      Save(currentStatusWindow, out.filePath("status-running.png"));
    else
      during.start(10);
  });
  QTimer after;
  QObject::connect(&after, &QTimer::timeout, [&] {
    if (currentStatusWindow == nullptr || currentStatusWindow->running) return;
    after.stop();
    Save(currentStatusWindow, out.filePath("status-finished.png"));
    currentStatusWindow->OnCancel();
  });
  during.start(300);
  after.start(50);
  dialog.GenerateFromForm();
  return 0;
}
