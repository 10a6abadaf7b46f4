// Takes the pictures of the README: the main dialog, the status window
// during and after a run, the About box, the gallery during a run, a viewer
// after two zooms, the save dialog and the neighbours window. Run it on any Qt platform
// (offscreen works) with an output folder; pictures are written there, and
// the run's own picture files in a temporary folder.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include "windowed/run/message_list.h"

#include <QElapsedTimer>

#include "engine/engine.h"
#include "engine/letter_code.h"
#include "engine/output_names.h"
#include "engine/renderer.h"
#include "windowed/app/windowed_app.h"
#include "windowed/form/about_dialog.h"
#include "windowed/form/main_dialog.h"
#include "windowed/parameters/settings_copy.h"
#include "windowed/pictures/gallery_window.h"
#include "windowed/pictures/neighbours_window.h"
#include "windowed/pictures/save_picture_dialog.h"
#include "windowed/pictures/viewer_window.h"
#include "windowed/run/generation.h"
#include "windowed/run/status_window.h"
#include "windowed/widgets/prompts.h"

namespace {

WindowedApp& App() { return *static_cast<WindowedApp*>(QCoreApplication::instance()); }
/// The status window of the run in progress; null when none.
StatusWindow* RunWindow() { return App().Runs().CurrentStatusWindow(); }
SwitchablePrompts& UserPrompts() { return App().UserPrompts(); }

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

/// Handles events until condition holds (or a minute has gone).
void WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

/// The gallery of a folder a random run fills: taken once a few pictures
/// are in and the run goes on, then the run is stopped.
void GalleryDuringARun(MainDialog& dialog, const QString& folder, const QString& path) {
  QDir::setCurrent(folder);
  dialog.form.width = 320;
  dialog.form.height = 240;
  dialog.form.infoBox = 1;
  dialog.form.maximumNumber = 40;
  dialog.UpdateData(false);
  dialog.OnPictures();
  GalleryWindow* gallery = dialog.Gallery();
  gallery->resize(1000, 640);
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (RunWindow() == nullptr || !RunWindow()->running) return;
    if (gallery->Count() < 6 || gallery->Pending() > 0) return;
    during.stop();
    Save(gallery, path);
    RunWindow()->OnCancel();  // Abort
  });
  QTimer after;
  QObject::connect(&after, &QTimer::timeout, [&] {
    if (RunWindow() == nullptr || RunWindow()->running) return;
    after.stop();
    RunWindow()->OnCancel();
  });
  during.start(20);
  after.start(50);
  dialog.GenerateFromForm();
  gallery->close();
}

/// A viewer of a PNG the engine wrote, two rectangles deep, its save
/// dialog, and the view in other colours from the colour panel.
void ViewerAndSaveDialog(const QString& folder, const QString& viewerPath, const QString& savePath,
                         const QString& coloursPath, const QString& neighboursPath) {
  QDir::setCurrent(folder);
  EngineSettings settings;
  settings.writePng = 1;
  settings.left = -1.5, settings.right = 2.5, settings.top = 1, settings.bottom = -2;
  const CoefficientSet set = DecodeLetters("UIESNULXLARA", 12);
  RenderPicture(settings, set, MessageSink{});
  ViewerWindow viewer(
      QDir(folder).absoluteFilePath(QString::fromLatin1(ImageFileName(set, settings).c_str())),
      App().PictureParts());
  viewer.show();
  viewer.ResizeCanvas(QSize(640, 480));
  auto shownAsAsked = [&] {
    return viewer.Shown() != nullptr && viewer.Shown()->frame.left == viewer.Frame().left &&
           viewer.Shown()->frame.width == viewer.Frame().width &&
           viewer.Shown()->frame.top == viewer.Frame().top;
  };
  WaitFor([&] { return viewer.CanvasSize() == QSize(640, 480) && shownAsAsked(); });
  viewer.ZoomToRectangle(QRectF(300, 120, 160, 120));
  viewer.ZoomToRectangle(QRectF(100, 220, 240, 180));
  WaitFor(shownAsAsked);
  viewer.ShowPointAt(QPointF(320, 240));
  QApplication::processEvents();
  Save(&viewer, viewerPath);

  PictureText view;
  view.set = set;
  view.frame = viewer.Frame();
  SavePictureDialog save(view, viewer.CurrentPalette(), UserPrompts(), &viewer);
  save.SetSize(3508, 2480);
  save.SetSmoothing(kDefaultSmoothing);
  save.SetPath(QDir(folder).absoluteFilePath("poster.png"));
  save.show();
  QApplication::processEvents();
  Save(&save, savePath);
  save.close();

  viewer.UseGradient(QStringLiteral("ember"));
  viewer.SetColourMode(ColourMode::kSmooth);
  viewer.SetSpeed(0.5);
  viewer.SetOffset(40);
  QApplication::processEvents();
  Save(&viewer, coloursPath);

  // The maps near it at the zoomed view, in those colours, one selected.
  NeighboursWindow* neighbours = viewer.OpenNeighbours();
  WaitFor([&] { return neighbours->Pending() == 0 && neighbours->List().CentreScore().has_value(); });
  neighbours->Select(1);
  QApplication::processEvents();
  Save(neighbours, neighboursPath);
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
  app.Runs().SetLogPath(QDir(work.path()).filePath("OmbrithLog.txt").toStdString());
  DefaultAnswers answers;
  app.UserPrompts().Use(&answers);

  MainDialog dialog(app.Runs(), app.PictureParts(), {});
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
    if (RunWindow() == nullptr) return;
    const MessageList* list = RunWindow()->List();
    const QString last = list->Count() > 0 ? list->Line(list->Count() - 1) : QString();
    if (!last.startsWith("Each") || last.count('.') < 8) return;
    during.stop();
    Save(RunWindow(), out.filePath("drovik-status-running.png"));
    RunWindow()->OnCancel();  // Abort
  });
  QTimer after;
  QObject::connect(&after, &QTimer::timeout, [&] {
    if (RunWindow() == nullptr || RunWindow()->running) return;
    after.stop();
    QApplication::processEvents();
    Save(RunWindow(), out.filePath("drovik-status-finished.png"));
    RunWindow()->OnCancel();
  });
  during.start(5);
  after.start(50);
  dialog.GenerateFromForm();

  QDir(work.path()).mkdir("gallery");
  QDir(work.path()).mkdir("viewer");
  GalleryDuringARun(dialog, QDir(work.path()).filePath("gallery"),
                    out.filePath("drovik-gallery-running.png"));
  ViewerAndSaveDialog(QDir(work.path()).filePath("viewer"), out.filePath("drovik-viewer-zoomed.png"),
                      out.filePath("drovik-save-picture.png"), out.filePath("drovik-viewer-colours.png"),
                      out.filePath("drovik-neighbours.png"));
  return 0;
}
