// Takes the pictures of the guide: the main dialog, the status window
// during and after a run, the About box, the gallery during a run, the
// manual as the Help menu shows it, a viewer
// after two zooms, the save dialog and the video dialog making a video, the
// neighbours window and Animate Trail on its trail, a viewer during a held zoom and with an orbit drawn. Run
// it on any Qt platform
// (offscreen works) with an output folder; pictures are written there, and
// the run's own picture files in a temporary folder.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>
#include "windowed/run/message_list.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <cmath>

#include "engine/finds/engine.h"
#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_names.h"
#include "windowed/app/manual_text.h"
#include "windowed/app/windowed_app.h"
#include "windowed/form/about_dialog.h"
#include "windowed/form/main_dialog.h"
#include "windowed/parameters/settings_copy.h"
#include "windowed/picture_windows/animate_dialog.h"
#include "windowed/picture_windows/gallery_window.h"
#include "windowed/picture_windows/neighbours_window.h"
#include "windowed/picture_windows/save_picture_dialog.h"
#include "windowed/picture_windows/video_dialog.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/run/generation.h"
#include "windowed/run/status_window.h"
#include "windowed/widgets/help_menu.h"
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

/// The manual as "Help > Manual" shows it.
void Manual(const QString& path) {
  QTextBrowser* manual = ShowManual(nullptr, DrovikManualPage());
  manual->resize(720, 520);
  QApplication::processEvents();
  Save(manual, path);
  manual->close();
}

/// A viewer of a PNG the engine wrote, two rectangles deep, its save
/// dialog, its video dialog making a video, and the view in other colours
/// from the colour panel.
void ViewerAndSaveDialog(const QString& folder, const QString& viewerPath, const QString& savePath,
                         const QString& videoPath, const QString& coloursPath,
                         const QString& neighboursPath, const QString& animatePath) {
  QDir::setCurrent(folder);
  EngineSettings settings;
  settings.output = OutputKind::kPng;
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

  VideoDialog video(view, viewer.Info().text.frame, viewer.Frame(), viewer.CurrentPalette(), UserPrompts(),
                    &viewer);
  video.SetPath(QDir(folder).absoluteFilePath("zoom.mp4"));
  video.show();
  video.Start();
  WaitFor([&] { return video.ProgressText().startsWith(QStringLiteral("Frame ")); });
  QApplication::processEvents();
  Save(&video, videoPath);
  video.Cancel();
  WaitFor([&] { return !video.Making(); });
  video.close();

  viewer.Colours().UseGradient(QStringLiteral("ember"));
  viewer.Colours().SetColourMode(ColourMode::kSmooth);
  viewer.Colours().SetSpeed(0.5);
  viewer.Colours().SetOffset(40);
  QApplication::processEvents();
  Save(&viewer, coloursPath);

  // The maps near it at the zoomed view, in those colours, one selected.
  NeighboursWindow* neighbours = viewer.OpenNeighbours();
  WaitFor([&] { return neighbours->Pending() == 0 && neighbours->List().CentreScore().has_value(); });
  neighbours->Select(1);
  QApplication::processEvents();
  Save(neighbours, neighboursPath);

  // Two steps along the trail, then "Animate Trail..." with its preview
  // playing in the viewer.
  for (int step = 0; step < 2; ++step) {
    WaitFor([&] { return neighbours->Count() > 3; });
    neighbours->Select(3);
    neighbours->Go();
  }
  PictureText look = view;
  look.colouring = viewer.CurrentColouring();
  AnimateDialog animate(look, neighbours->TrailStopsShown(), viewer.Frame(), viewer.CurrentPalette(),
                        UserPrompts(), [&viewer](const QImage& frame) { viewer.ShowPreview(frame); }, &viewer);
  MorphChoices choices;
  choices.loop = true;
  choices.video.seconds = 6;
  animate.SetMorphChoices(choices);
  animate.SetPath(QDir(folder).absoluteFilePath("trail.mp4"));
  animate.show();
  WaitFor([&] { return animate.Preview().Shown() > 3; });
  QApplication::processEvents();
  Save(&animate, animatePath);
  animate.close();
}

/// A viewer of a map during a held zoom (a coarse frame, on a clock of
/// its own so the frame is always the same), then with an orbit drawn: of
/// the pixel nearest the centre whose point takes many steps to escape.
void HeldZoomAndOrbit(const QString& heldPath, const QString& orbitPath) {
  PictureText text;
  text.set = DecodeLetters("UIESNULXLARA", 12);
  text.frame = PictureFrame{-1.5, 2.5, 1, -2, 640, 480};
  ViewerWindow viewer(text, App().PictureParts());
  ViewHistory::Moment now{0};
  viewer.SetClock([&now] { return now; });
  viewer.show();
  viewer.ResizeCanvas(QSize(640, 480));
  const auto showing = [&viewer](const PictureFrame& frame) {
    return viewer.Shown() != nullptr && viewer.Shown()->frame.left == frame.left &&
           viewer.Shown()->frame.top == frame.top && viewer.Shown()->frame.width == frame.width &&
           viewer.Shown()->frame.right == frame.right;
  };
  WaitFor([&] { return viewer.CanvasSize() == QSize(640, 480) && showing(viewer.Frame()); });
  QWidget* canvas = viewer.Canvas();
  // The pixel nearest to near whose point escapes after steps in [fewest, most].
  const auto pixelNear = [&viewer](QPointF near, int fewest, int most) {
    const PictureFrame frame = viewer.Shown()->frame;
    const std::vector<uint8_t>& counts = viewer.Shown()->counts;
    QPoint chosen = near.toPoint();
    double nearest = 1e300;
    for (int row = 0; row < frame.height; ++row) {
      for (int column = 0; column < frame.width; ++column) {
        const int count = counts[static_cast<size_t>(row) * frame.width + column];
        const double away = std::hypot(column - near.x(), row - near.y());
        if (count >= fewest && count <= most && away < nearest) {
          nearest = away;
          chosen = QPoint(column, row);
        }
      }
    }
    return QPointF(chosen) + QPointF(0.5, 0.5);
  };
  const QPointF pointer = pixelNear(QPointF(380, 200), kStepCap, kStepCap);
  const auto send = [canvas](QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                             Qt::MouseButtons held) {
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  };
  send(QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
  now += HeldZoom::kHoldTime;
  viewer.StepMotion();
  for (int step = 0; step < 60; ++step) {
    now += ViewHistory::Moment(40);
    viewer.StepMotion();
  }
  WaitFor([&] { return showing(Coarsened(viewer.Frame(), viewer.CoarseStep())); });
  viewer.ShowPointAt(pointer);
  QApplication::processEvents();  // the status bar laid out for the point's text
  Save(&viewer, heldPath);
  send(QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);
  WaitFor([&] { return showing(viewer.Frame()); });

  viewer.Home();  // the whole orbit in sight
  WaitFor([&] { return showing(viewer.Frame()); });
  const QPointF at = pixelNear(QPointF(330, 240), 10, 14);
  viewer.ShowOrbitAt(at);
  viewer.ShowPointAt(at);
  QApplication::processEvents();
  Save(&viewer, orbitPath);
}

}  // namespace

int main(int argc, char** argv) {
  // The user's own settings and favourites are neither read nor changed:
  // every window shows its defaults.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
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
  Manual(out.filePath("drovik-manual.png"));
  ViewerAndSaveDialog(QDir(work.path()).filePath("viewer"), out.filePath("drovik-viewer-zoomed.png"),
                      out.filePath("drovik-save-picture.png"), out.filePath("drovik-video-dialog.png"),
                      out.filePath("drovik-viewer-colours.png"), out.filePath("drovik-neighbours.png"),
                      out.filePath("drovik-animate-trail.png"));
  HeldZoomAndOrbit(out.filePath("drovik-viewer-held-zoom.png"), out.filePath("drovik-viewer-orbit.png"));
  return 0;
}
