// The viewer as the user drives it: a dragged rectangle gives the renderer's
// own bounds and the engine's pixels, Back returns, a colormap recolours
// without rendering, "Save Picture..." writes what ombrith renders again
// from the file (or nothing when cancelled) and its folder is kept for the
// next session, Forward retraces Back, "Use in Form" fills the form,
// and a bitmap shows its exact map only from the written maps handed.
#include "windowed/picture_windows/viewer_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <sys/stat.h>

#include <charconv>
#include <optional>
#include <vector>

#include "engine/colour/palette.h"
#include "engine/finds/renderer.h"
#include "engine/map/framing.h"
#include "engine/map/letter_code.h"
#include "engine/map/picture_rows.h"
#include "engine/picture/output_names.h"
#include "windowed/app/windowed_app.h"
#include "windowed/form/main_dialog.h"
#include "windowed/parameters/field_text.h"
#include "windowed/picture_windows/save_picture_dialog.h"
#include "windowed/pictures/picture_info.h"
#include "windowed/pictures/picture_save.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/pictures/written_maps.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/test_support/viewer_test_support.h"

namespace {

const QSize kCanvas(320, 240);

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A viewer of code shown with its views kCanvas pixels, first view drawn.
struct OpenViewer {
  explicit OpenViewer(const char* code, UseInForm useInForm = {})
      : viewer(TestMap(code), TestPictureParts(), std::move(useInForm)) {
    viewer.show();
    viewer.ResizeCanvas(kCanvas);
  }
  bool Ready() const {
    return viewer.CanvasSize() == kCanvas && viewer.Shown() != nullptr &&
           viewer.Shown()->frame.width == kCanvas.width() && SameFrame(viewer.Shown()->frame, viewer.Frame());
  }
  QWidget* Canvas() { return viewer.Canvas(); }
  ViewerWindow viewer;
};

class ViewerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CancelPendingActions(); }

  void DraggedRectangleGivesTheRenderersBoundsAndPixelsAndBackReturns() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame first = open.viewer.Frame();
    const View view = View::Of(first);
    // 80 x 60: the window's aspect, so the corners are taken as dragged.
    QTest::mousePress(open.Canvas(), Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseRelease(open.Canvas(), Qt::LeftButton, {}, QPoint(120, 90));
    const PictureFrame expected{view.X(40), view.X(120),     view.Y(30),
                                view.Y(90), kCanvas.width(), kCanvas.height()};
    QVERIFY(SameFrame(open.viewer.Frame(), expected));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, expected), kLongWait);
    QCOMPARE(open.viewer.ShownImage(), EngineImage(TestMap("UIESNULXLARA").set, expected, BuiltinPalette()));

    // Deeper once more, then Back twice returns through both views.
    QTest::mousePress(open.Canvas(), Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseRelease(open.Canvas(), Qt::LeftButton, {}, QPoint(160, 70));
    const PictureFrame second = open.viewer.Frame();
    QVERIFY(second.right - second.left < expected.right - expected.left);
    QTest::keyClick(open.Canvas(), Qt::Key_Backspace);
    QVERIFY(SameFrame(open.viewer.Frame(), expected));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, expected), kLongWait);
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), first));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, first), kLongWait);
    QCOMPARE(open.viewer.ShownImage(), EngineImage(TestMap("UIESNULXLARA").set, first, BuiltinPalette()));
  }

  void ForwardRetracesBackUntilANewMove() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    QVERIFY(QTest::qWaitForWindowActive(&open.viewer));
    auto* forward = open.viewer.findChild<QAction*>("forward");
    QVERIFY(forward != nullptr);
    QVERIFY(!forward->isEnabled());
    const PictureFrame first = open.viewer.Frame();
    open.viewer.ZoomToRectangle(QRectF(40, 30, 80, 60));
    const PictureFrame second = open.viewer.Frame();
    open.viewer.ZoomToRectangle(QRectF(100, 100, 80, 60));
    const PictureFrame third = open.viewer.Frame();
    open.viewer.Back();
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), first));
    QVERIFY(forward->isEnabled());
    // Shift+Backspace, and the menu's Forward.
    QTest::keyClick(open.Canvas(), Qt::Key_Backspace, Qt::ShiftModifier);
    QVERIFY(SameFrame(open.viewer.Frame(), second));
    forward->trigger();
    QVERIFY(SameFrame(open.viewer.Frame(), third));
    QVERIFY(!forward->isEnabled());
    // A move after Back leaves nothing to go forward to.
    open.viewer.Back();
    open.viewer.Pan(10, 0);
    QVERIFY(!forward->isEnabled());
    const PictureFrame panned = open.viewer.Frame();
    open.viewer.Forward();
    QVERIFY(SameFrame(open.viewer.Frame(), panned));
  }

  void FrameShowsTheSlowRegionAndHomeThePicturesOwnView() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    QVERIFY(QTest::qWaitForWindowActive(&open.viewer));
    const PictureText picture = TestMap("UIESNULXLARA");
    // Found in the picture's own view, fitted to the window.
    const PictureFrame home = Resized(picture.frame, kCanvas.width(), kCanvas.height());
    const PictureFrame slowRegion = FramedView(picture.set, home, RenderMachine{});
    QTest::keyClick(open.Canvas(), Qt::Key_F);
    const PictureFrame framed = open.viewer.Frame();
    QVERIFY(SameFrame(framed, Resized(slowRegion, kCanvas.width(), kCanvas.height())));
    QVERIFY(!SameFrame(framed, home));
    // The longer bounds line under the view may take a line more and the view
    // a few pixels less: wait for what it settles on.
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, open.viewer.Frame()), kLongWait);
    QTest::keyClick(open.Canvas(), Qt::Key_H);
    const QSize canvas = open.viewer.CanvasSize();
    QVERIFY(SameFrame(open.viewer.Frame(), Resized(picture.frame, canvas.width(), canvas.height())));
    // Home is one step back.
    open.viewer.Back();
    QCOMPARE(open.viewer.Frame().left, framed.left);
    QCOMPARE(open.viewer.Frame().right, framed.right);
  }

  void WheelKeepsThePointUnderTheCursorAndArrowsPan() {
    OpenViewer open("PILLSOYJAJTB");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame first = open.viewer.Frame();
    const QPointF cursor(100, 50);
    QWheelEvent wheel(cursor, open.Canvas()->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(open.Canvas(), &wheel);
    const PictureFrame zoomed = open.viewer.Frame();
    const View before = View::Of(first), after = View::Of(zoomed);
    QCOMPARE(after.xscale / before.xscale, kWheelZoom * kWheelZoom);
    QVERIFY(std::fabs(after.X(100) - before.X(100)) < 1e-12);
    QVERIFY(std::fabs(after.Y(50) - before.Y(50)) < 1e-12);
    QTest::keyClick(open.Canvas(), Qt::Key_Right);
    const PictureFrame panned = open.viewer.Frame();
    QVERIFY(panned.left > zoomed.left);
    QVERIFY(std::fabs((panned.left - zoomed.left) - (zoomed.right - zoomed.left) * kArrowPan) < 1e-12);
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, panned), kLongWait);
    // One Back undoes the wheel, and the pan is its own change.
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), zoomed));
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), first));
  }

  void ASmallDragIsAClickAndAnyLargerOneZooms_data() {
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<bool>("zooms");
    const int small = int(kSmallestZoomDrag) - 1, large = int(kSmallestZoomDrag);
    QTest::newRow("3 x 3") << QPoint(3, 3) << false;
    QTest::newRow("just under on both sides") << QPoint(small, -small) << false;
    QTest::newRow("wide enough") << QPoint(-large, 0) << true;
    QTest::newRow("high enough") << QPoint(1, large) << true;
  }

  void ASmallDragIsAClickAndAnyLargerOneZooms() {
    QFETCH(QPoint, moved);
    QFETCH(bool, zooms);
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame first = open.viewer.Frame();
    const QPoint pressed(100, 80);
    QTest::mousePress(open.Canvas(), Qt::LeftButton, {}, pressed);
    QTest::mouseMove(open.Canvas(), pressed + moved);
    QTest::mouseRelease(open.Canvas(), Qt::LeftButton, {}, pressed + moved);
    QCOMPARE(!SameFrame(open.viewer.Frame(), first), zooms);
    if (!zooms) {
      open.viewer.Back();  // nothing to go back to
      QVERIFY(SameFrame(open.viewer.Frame(), first));
    }
  }

  void PlusAndEqualsZoomInAboutTheCentre_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("+") << int(Qt::Key_Plus);
    QTest::newRow("=") << int(Qt::Key_Equal);
  }

  void PlusAndEqualsZoomInAboutTheCentre() {
    QFETCH(int, key);
    OpenViewer open("PILLSOYJAJTB");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    open.viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&open.viewer));
    const PictureFrame first = open.viewer.Frame();
    QTest::keyClick(open.Canvas(), Qt::Key(key));
    const PictureFrame zoomed = open.viewer.Frame();
    const View before = View::Of(first), after = View::Of(zoomed);
    QCOMPARE(after.xscale / before.xscale, kWheelZoom);
    const double column = kCanvas.width() / 2.0;
    QVERIFY(std::fabs(after.X(column) - before.X(column)) < 1e-12);
  }

  void BackUndoesOneBurstOfWheelStepsAtATime() {
    OpenViewer open("PILLSOYJAJTB");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    ViewHistory::Moment now{0};
    open.viewer.SetClock([&now] { return now; });
    const QPointF cursor(100, 50);
    const PictureFrame first = open.viewer.Frame();
    for (int step = 0; step < 3; ++step) {
      open.viewer.ZoomAt(cursor, kWheelZoom);
      now += ViewHistory::kBurstGap / 2;
    }
    const PictureFrame afterFirstBurst = open.viewer.Frame();
    now += ViewHistory::kBurstGap * 4;  // the user stops to look
    for (int step = 0; step < 3; ++step) {
      open.viewer.ZoomAt(cursor, kWheelZoom);
      now += ViewHistory::kBurstGap / 2;
    }
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), afterFirstBurst));
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), first));
  }

  void AResizeNeverChangesTheViewChosen() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // The picture's own view, then one of the user's.
    QVERIFY(SameFrame(open.viewer.ChosenFrame(), TestMap("UIESNULXLARA").frame));
    open.viewer.ZoomAt(QPointF(100, 70), kWheelZoom);
    const PictureFrame chosen = open.viewer.Frame();
    QVERIFY(SameFrame(open.viewer.ChosenFrame(), chosen));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, chosen), kLongWait);
    // Narrow, low, a pixel off and large: each shows the view chosen whole
    // about its centre; none changes it.
    for (const QSize& size : {QSize(160, 240), QSize(320, 100), QSize(331, 239), QSize(480, 360)}) {
      open.viewer.ResizeCanvas(size);
      const QSize canvas = open.viewer.CanvasSize();
      QVERIFY(SameFrame(open.viewer.Frame(), Resized(chosen, canvas.width(), canvas.height())));
      QVERIFY(SameFrame(open.viewer.ChosenFrame(), chosen));
      QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, open.viewer.Frame()), kLongWait);
    }
    // Back at its size, the window shows exactly the view it had.
    open.viewer.ResizeCanvas(kCanvas);
    QVERIFY(SameFrame(open.viewer.Frame(), chosen));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, chosen), kLongWait);
    QCOMPARE(open.viewer.ShownImage(), EngineImage(TestMap("UIESNULXLARA").set, chosen, BuiltinPalette()));
    // Back returns to the view chosen before the zoom, at any size.
    open.viewer.ResizeCanvas(QSize(200, 240));
    open.viewer.Back();
    const QSize canvas = open.viewer.CanvasSize();
    QVERIFY(SameFrame(open.viewer.Frame(),
                      Resized(TestMap("UIESNULXLARA").frame, canvas.width(), canvas.height())));
  }

  void NumbersShownAreRoundedToWhatThePixelsTellApart() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // The picture's own view: round numbers, shown as such.
    QCOMPARE(open.viewer.BoundsText(),
             QString::fromUtf8("left\u00a0-1.5  right\u00a02.5  top\u00a01  bottom\u00a0-2  "
                               "(320\u00a0x\u00a0240)"));
    // A dragged rectangle leaves bounds such as -0.033333333333333215.
    open.viewer.ZoomToRectangle(QRectF(QPointF(37, 21), QPointF(191, 137)));
    const PictureFrame frame = open.viewer.Frame();
    const double pixel = (frame.right - frame.left) / frame.width;
    QMouseEvent move(QEvent::MouseMove, QPointF(61, 45), open.Canvas()->mapToGlobal(QPointF(61, 45)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(open.Canvas(), &move);
    const View view = View::Of(frame);
    const struct {
      QString text;
      std::vector<double> values;
    } shown[] = {{open.viewer.BoundsText(), {frame.left, frame.right, frame.top, frame.bottom}},
                 {open.viewer.PointText(), {view.X(61), view.Y(45)}}};
    const QRegularExpression number(QStringLiteral("(-?[0-9]+(\\.([0-9]+))?)(\u00a0| |$)"));
    for (const auto& s : shown) {
      std::vector<double> read;
      for (auto match = number.globalMatch(s.text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (read.size() < s.values.size()) {
          read.push_back(m.captured(1).toDouble());
          // No noise: the places a tenth of a pixel (0.006 wide here) needs,
          // or a few more for a short exact decimal.
          QVERIFY2(m.captured(3).size() <= 4 + 3, qPrintable(s.text));
        }
      }
      QCOMPARE(read.size(), s.values.size());
      for (size_t i = 0; i < read.size(); ++i)
        QVERIFY2(read[i] == s.values[i] || std::fabs(read[i] - s.values[i]) <= pixel / 20,
                 qPrintable(s.text));
    }
  }

  void MessagesPassBesideThePointAndBoundsAndGoWithTheView() {
    OpenViewer open("UIESNULXLARA", [](const FormPicture&) { return true; });
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), open.Canvas()->mapToGlobal(QPointF(60, 40)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(open.Canvas(), &move);
    const QString point = open.viewer.PointLabel()->text();
    QVERIFY(point.startsWith("x "));
    open.viewer.UseViewInForm();
    const QString message = open.viewer.statusBar()->currentMessage();
    QVERIFY(message.contains("The form now holds this view"));
    // The message has its own place: the point and the bounds stay shown,
    // in widgets of their own, the bounds above the status bar.
    QVERIFY(open.viewer.PointLabel()->isVisible());
    QCOMPARE(open.viewer.PointLabel()->text(), point);
    QVERIFY(open.viewer.BoundsLabel()->isVisible());
    QCOMPARE(open.viewer.BoundsLabel()->text(), open.viewer.BoundsText());
    QVERIFY(!open.viewer.BoundsLabel()->geometry().intersects(open.viewer.statusBar()->geometry()));
    // A move leaves the message behind; a message left alone times out.
    open.viewer.ZoomAt(QPointF(60, 40), kWheelZoom);
    QVERIFY(open.viewer.statusBar()->currentMessage().isEmpty());
    open.viewer.UseViewInForm();
    QVERIFY(!open.viewer.statusBar()->currentMessage().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(open.viewer.statusBar()->currentMessage().isEmpty(), kMessageMs + kLongWait);
  }

  void UseInFormSaysWhenTheFormDidNotTakeTheView() {
    // The form has a field that does not read: it takes no view.
    OpenViewer open("UIESNULXLARA", [](const FormPicture&) { return false; });
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    open.viewer.UseViewInForm();
    const QString message = open.viewer.statusBar()->currentMessage();
    QVERIFY2(message.contains("A field of the form does not read") && !message.contains("now holds"),
             qPrintable(message));
  }

  void SaveOffersTheLastSavesChoicesAndSaysWhenNoFileIsNamed() {
    TestFolder folder;
    ScriptedPrompts prompts;
    SaveChoices choices;
    const QString path = folder.Path("first.png");
    {
      SavePictureDialog dialog(TestMap("UIESNULXLARA"), BuiltinPalette(), TestPrompts());
      dialog.UseChoices(&choices);
      dialog.SetSize(33, 21);
      dialog.SetSmoothing(2);
      // Nothing named, and the file dialog cancelled: nothing is saved, and
      // the dialog says what is missing.
      QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
      dialog.Start();
      QCOMPARE(prompts.fileDialogs.size(), size_t{1});
      QVERIFY2(dialog.Outcome().contains("no file is named"), qPrintable(dialog.Outcome()));
      QVERIFY(!dialog.Saving());
      QVERIFY(!choices.made);
      dialog.SetPath(path);
      dialog.Start();
      QVERIFY(ended.wait(kLongWait));
      QCOMPARE(ended.first().first().toBool(), true);
    }
    QCOMPARE(QImage(path).size(), QSize(33, 21));
    // The next save, of another view, starts where this one left off.
    SavePictureDialog next(TestMap("PILLSOYJAJTB"), BuiltinPalette(), TestPrompts());
    next.UseChoices(&choices);
    const PictureText offered = next.Picture();
    QCOMPARE(offered.frame.width, 33);
    QCOMPARE(offered.frame.height, 21);
    QCOMPARE(offered.smoothing, 2);
    // Saving the folder alone names no file either.
    next.Start();
    QCOMPARE(prompts.fileDialogs.size(), size_t{2});
    QVERIFY2(next.Outcome().contains("no file is named"), qPrintable(next.Outcome()));
    QCOMPARE(next.findChild<QLineEdit*>()->text(), QDir(folder.Path("")).absolutePath() + '/');
  }

  void SavePicturesFolderIsKeptForTheNextSession() {
    TestFolder folder;
    ScriptedPrompts prompts;
    const std::string settings = folder.Path("config/drovik.conf").toStdString();
    QVERIFY(QDir().mkpath(folder.Path("saved")));
    const QString path = folder.Path("saved/kept.png");
    {
      SaveChoices choices = RememberedSaveChoices(settings);
      QVERIFY(choices.folder.isEmpty());
      SavePictureDialog dialog(TestMap("UIESNULXLARA"), BuiltinPalette(), TestPrompts());
      dialog.UseChoices(&choices);
      dialog.SetSize(20, 15);
      dialog.SetPath(path);
      QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
      dialog.Start();
      QVERIFY(ended.wait(kLongWait));
    }
    // The next session offers the folder, and only the folder.
    SaveChoices next = RememberedSaveChoices(settings);
    QCOMPARE(next.folder, QDir(folder.Path("saved")).absolutePath());
    QVERIFY(!next.made);
    SavePictureDialog dialog(TestMap("PILLSOYJAJTB"), BuiltinPalette(), TestPrompts());
    dialog.UseChoices(&next);
    QCOMPARE(dialog.findChild<QLineEdit*>()->text(), QDir(folder.Path("saved")).absolutePath() + '/');
    QCOMPARE(dialog.Picture().frame.width, TestMap("PILLSOYJAJTB").frame.width);
  }

  void ColormapRecoloursTheKeptCountsWithoutRendering() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const auto counts = open.viewer.Shown();
    QSignalSpy recoloured(&open.viewer, &ViewerWindow::Recoloured);
    const QString map = QStringLiteral(TESTDATA_DIR "/chroma.map");
    open.viewer.Colours().UseColormap(map);
    QVERIFY(recoloured.wait(kLongWait));
    QCOMPARE(open.viewer.Shown(), counts);  // the same render
    FILE* file = fopen(TESTDATA_DIR "/chroma.map", "rb");
    QVERIFY(file != nullptr);
    const Palette chroma = ColormapPalette(file, "chroma.map", MessageSink{});
    fclose(file);
    QVERIFY(chroma != BuiltinPalette());
    QCOMPARE(open.viewer.ShownImage(), EngineImage(TestMap("UIESNULXLARA").set, open.viewer.Frame(), chroma));
    open.viewer.Colours().UseBuiltinPalette();
    QCOMPARE(open.viewer.ShownImage(),
             EngineImage(TestMap("UIESNULXLARA").set, open.viewer.Frame(), BuiltinPalette()));
    // A colormap that cannot be read leaves the colours as they were: the
    // chroma ones, not the built-in palette.
    open.viewer.Colours().UseColormap(map);
    QVERIFY(recoloured.wait(kLongWait));
    QCOMPARE(open.viewer.CurrentPalette(), chroma);
    open.viewer.Colours().UseColormap(QStringLiteral("/nonexistent.map"));
    QVERIFY(recoloured.wait(kLongWait));
    QCOMPARE(open.viewer.CurrentPalette(), chroma);
    QCOMPARE(open.viewer.ShownImage(), EngineImage(TestMap("UIESNULXLARA").set, open.viewer.Frame(), chroma));
    QVERIFY(open.viewer.statusBar()->currentMessage().contains("/nonexistent.map"));
  }

  void BitmapShowsTheExactMapOnlyWithTheWrittenMapsHanded_data() {
    QTest::addColumn<bool>("handed");
    QTest::newRow("the maps of what wrote it") << true;
    QTest::newRow("none") << false;
  }

  void BitmapShowsTheExactMapOnlyWithTheWrittenMapsHanded() {
    QFETCH(bool, handed);
    TestFolder folder;
    // "FGFGMMMMMMMM" is named "EFEFMMMMMMMM.BMP": only what wrote it knows
    // the exact map.
    WrittenMaps maps;
    PictureOrigin origin;
    origin.written = [&maps](const char* name, const PictureText& text) { maps.Remember(name, text); };
    ViewerWindow viewer(RenderSmallPicture("FGFGMMMMMMMM", false, origin),
                        PictureWindowParts{TestPrompts(), handed ? &maps : nullptr});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.Info().kind, PictureInfo::Kind::kMap, kLongWait);
    QCOMPARE(viewer.Info().codeFromName, !handed);
    QCOMPARE(viewer.Info().code == "FGFGMMMMMMMM", handed);
  }

  void APictureIsColouredByItsOwnPaletteAndNoColormapIsReadThatIsNoRegularFile() {
    // A PNG names a pipe nobody writes to as its colormap: reading it would
    // wait for ever, and the window with it. The picture carries its
    // colours, so the named file is only their name.
    TestFolder folder;
    const QString fifo = folder.Path("pipe.map");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FILE* file = fopen(TESTDATA_DIR "/chroma.map", "rb");
    QVERIFY(file != nullptr);
    const Palette chroma = ColormapPalette(file, "chroma.map", MessageSink{});
    fclose(file);
    PictureText picture = TestMap("UIESNULXLARA");
    picture.frame.width = 64;
    picture.frame.height = 48;
    picture.colormapPath = QFile::encodeName(fifo).toStdString();
    const std::string png = QFile::encodeName(folder.Path("piped.png")).toStdString();
    QVERIFY(SavePngPicture(png, picture, chroma, RenderMachine{}, [](int32_t) { return true; }).written);

    ViewerWindow viewer(folder.Path("piped.png"), TestPictureParts());
    viewer.show();
    // Until the window has its size, a view shown may be one it has left.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.Info().kind == PictureInfo::Kind::kMap && Showing(viewer, viewer.Frame()),
                             kLongWait);
    QCOMPARE(viewer.CurrentPalette(), chroma);
    QCOMPARE(viewer.ShownImage(), EngineImage(picture.set, viewer.Frame(), chroma));

    // Named in the colormap dialog, a pipe or a device is not read either,
    // and the colours stay.
    QSignalSpy recoloured(&viewer, &ViewerWindow::Recoloured);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
      viewer.Colours().UseColormap(path);
      QVERIFY(recoloured.wait(kLongWait));
      const QString said = viewer.statusBar()->currentMessage();
      QVERIFY2(said.contains(path) && said.contains("not a regular file"), qPrintable(said));
      QCOMPARE(viewer.CurrentPalette(), chroma);
    }
  }

  void SavedPictureEqualsOmbrithsRenderFromTheFile_data() {
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<QSize>("size");
    QTest::newRow("palette, the window's size") << 0 << QSize();
    QTest::newRow("smoothed 3, another aspect") << 3 << QSize(200, 200);
  }

  void SavedPictureEqualsOmbrithsRenderFromTheFile() {
    QFETCH(int, smoothing);
    QFETCH(QSize, size);
    TestFolder folder;
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    open.viewer.ZoomToRectangle(QRectF(40, 30, 80, 60));
    PictureText view = TestMap("UIESNULXLARA");
    view.frame = open.viewer.Frame();
    SavePictureDialog dialog(view, open.viewer.CurrentPalette(), TestPrompts());
    if (size.isValid()) dialog.SetSize(size.width(), size.height());
    dialog.SetSmoothing(smoothing);
    dialog.SetPath(folder.Path("saved.png"));
    QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
    dialog.Start();
    QVERIFY(ended.wait(kLongWait));
    QCOMPARE(ended.first().first().toBool(), true);
    QProcess ombrith;
    ombrith.setWorkingDirectory(QDir::currentPath());
    QStringList arguments{"--from", "saved.png", "/Oagain.png", "/S0"};
    if (smoothing > 0) arguments << "--aa" << QString::number(smoothing);  // --from takes no smoothing
    ombrith.start(QStringLiteral(OMBRITH_PATH), arguments);
    QVERIFY(ombrith.waitForFinished(kLongWait));
    QCOMPARE(ombrith.exitCode(), 0);
    const QImage saved(folder.Path("saved.png")), again(folder.Path("again.png"));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), size.isValid() ? size : kCanvas);
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), again.convertToFormat(QImage::Format_RGB32));
    if (smoothing == 0) {
      QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
               EngineImage(view.set, open.viewer.Frame(), BuiltinPalette()));
    }
  }

  void CancelledSaveLeavesNoFile() {
    TestFolder folder;
    SavePictureDialog dialog(TestMap("UIESNULXLARA"), BuiltinPalette(), TestPrompts());
    dialog.SetSize(9933, 7016);
    dialog.SetSmoothing(kMostSmoothing);
    dialog.SetPath(folder.Path("poster.png"));
    QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
    dialog.Start();
    QVERIFY(dialog.Saving());
    dialog.reject();  // Cancel while saving stops the save, the dialog stays
    QVERIFY(ended.wait(kLongWait));
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(dialog.Outcome().startsWith("Cancelled"));
    QCOMPARE(QDir(QDir::currentPath()).entryList(QDir::Files | QDir::Hidden).filter("poster"), QStringList());
  }

  void TypedPathOfAFileThereIsReplacedOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<bool>("browsed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("typed, No") << false << int(QMessageBox::No) << true << false;
    QTest::newRow("typed, Yes") << false << int(QMessageBox::Yes) << true << true;
    QTest::newRow("from the file dialog, which asked") << true << int(QMessageBox::No) << false << true;
  }

  void TypedPathOfAFileThereIsReplacedOnlyWhenTheUserAgrees() {
    QFETCH(bool, browsed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    TestFolder folder;
    const QString path = folder.Path("there.png");
    QFile there(path);
    QVERIFY(there.open(QIODevice::WriteOnly));
    there.write("kept");
    there.close();
    ScriptedPrompts prompts;
    prompts.answers.push_back(QMessageBox::StandardButton(answer));
    SavePictureDialog dialog(TestMap("UIESNULXLARA"), BuiltinPalette(), TestPrompts());
    dialog.SetSize(32, 24);
    if (browsed) {
      prompts.paths.push_back(path);  // Start asks the file dialog for a name
    } else {
      dialog.SetPath(path);
    }
    QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
    dialog.Start();
    QCOMPARE(prompts.messages.size(), size_t(asked ? 1 : 0));
    if (asked) {
      QVERIFY(prompts.messages[0].text.contains(path));
      QCOMPARE(prompts.messages[0].defaultButton, QMessageBox::No);
    }
    if (replaced) {
      QVERIFY(ended.wait(kLongWait));
      QCOMPARE(ended.first().first().toBool(), true);
      QCOMPARE(QImage(path).size(), QSize(32, 24));
    } else {
      QVERIFY(!dialog.Saving());
      QCOMPARE(ended.count(), 0);
      QVERIFY(there.open(QIODevice::ReadOnly));
      QCOMPARE(there.readAll(), QByteArray("kept"));
      QVERIFY(dialog.Outcome().contains("left as it was"));
    }
  }

  void UseInFormMakesGenerateRenderThisView() {
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    OpenViewer open("FGFGMMMMMMMM",
                    [&](const FormPicture& picture) { return dialog.UseViewInForm(picture); });
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // Rectangles, and a zoom that leaves bounds of all of a double's digits.
    open.viewer.ZoomToRectangle(QRectF(33, 17, 80, 60));
    open.viewer.ZoomToRectangle(QRectF(101, 7, 40, 30));
    open.viewer.ZoomAt(QPointF(101.3, 67.9), 1.7);
    const PictureFrame frame = open.viewer.Frame();
    open.viewer.UseViewInForm();
    QCOMPARE(dialog.findChild<QLineEdit*>(ControlName(kIdSpecificFractal))->text(),
             QStringLiteral("FGFGMMMMMMMM"));
    QVERIFY(dialog.UpdateData(true));  // the fields read back as the very doubles
    QCOMPARE(dialog.form.leftBound, frame.left);
    QCOMPARE(dialog.form.rightBound, frame.right);
    QCOMPARE(dialog.form.topBound, frame.top);
    QCOMPARE(dialog.form.bottomBound, frame.bottom);
    QCOMPARE(dialog.form.width, uint32_t(kCanvas.width()));
    QCOMPARE(dialog.form.height, uint32_t(kCanvas.height()));
    QCOMPARE(dialog.form.randomBox, 0);
    // Each bound shows from its start, in the shortest text that reads back
    // as the same double.
    dialog.show();
    const struct {
      int id;
      double value;
    } bounds[] = {{kIdLeftBound, frame.left},
                  {kIdRightBound, frame.right},
                  {kIdTopBound, frame.top},
                  {kIdBottomBound, frame.bottom}};
    for (const auto& bound : bounds) {
      QLineEdit* field = dialog.findChild<QLineEdit*>(ControlName(bound.id));
      const std::string text = field->text().toStdString();
      char shortest[64];
      const auto end = std::to_chars(shortest, shortest + sizeof shortest, bound.value).ptr;
      QVERIFY2(text.size() <= size_t(end - shortest), text.c_str());
      QCOMPARE(ReadDoubleField(text), std::optional<double>(bound.value));
      QCOMPARE(field->cursorPosition(), 0);
      // The text is wider than the field, and its first character is shown.
      QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) > field->width(), text.c_str());
      field->grab();  // painted: its scrolling is worked out
      QVERIFY(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < field->width() / 4);
    }
  }

  void UseInFormThenGenerateNeverReplacesThePictureTheViewCameFrom() {
    TestFolder folder;
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    dialog.findChild<QCheckBox*>(ControlName(kIdPngBox))->setChecked(false);  // runs write bitmaps
    // A bitmap under its code name, which is the name "Generate!" gives the
    // map the viewer reads from it (letters that decode and encode alike).
    const QString source = RenderSmallPicture("MMMMMMMMMMMM", false);
    const QByteArray before = FileBytes(source);
    ViewerWindow viewer(source, TestPictureParts(),
                        [&](const FormPicture& picture) { return dialog.UseViewInForm(picture); });
    viewer.show();
    viewer.ResizeCanvas(kCanvas);
    QTRY_VERIFY_WITH_TIMEOUT(viewer.Info().kind == PictureInfo::Kind::kMap && viewer.Shown() != nullptr &&
                                 viewer.CanvasSize() == kCanvas,
                             kLongWait);
    viewer.UseViewInForm();
    const PictureFrame frame = viewer.Frame();
    CloseWhenOver(nullptr);
    dialog.GenerateFromForm();
    QCOMPARE(FileBytes(source), before);
    const QString kept =
        folder.Path(QStringLiteral("MMMMMMMMMMMM.%1x%2.BMP").arg(frame.width).arg(frame.height));
    QVERIFY2(QFile::exists(kept), qPrintable(folder.Pictures().join(' ')));
    QCOMPARE(FileBytes(kept).size(), qsizetype{1078} + (frame.width + 3) / 4 * 4 * frame.height);

    // Values loaded from a parameter set are no longer that picture's view.
    QVERIFY(dialog.SaveParameterSet(folder.Path(QStringLiteral("set.par"))));
    QVERIFY(dialog.LoadParameterSet(folder.Path(QStringLiteral("set.par"))));
    CloseWhenOver(nullptr);
    dialog.GenerateFromForm();
    QCOMPARE(QString::fromStdString(TestRuns().Settings().sourcePicture), QString());
  }
};

}  // namespace

DROVIK_GUI_TEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
