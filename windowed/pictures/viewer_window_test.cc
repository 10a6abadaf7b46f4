// The viewer as the user drives it: a dragged rectangle gives the renderer's
// own bounds and the engine's pixels, Back returns, a colormap recolours
// without rendering, "Save Picture..." writes what ombrith renders again
// from the file (or nothing when cancelled), "Use in Form" fills the form,
// and a bitmap shows its exact map only from the written maps handed.
#include "windowed/pictures/viewer_window.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <sys/stat.h>

#include "engine/letter_code.h"
#include "engine/output_names.h"
#include "engine/picture_rows.h"
#include "engine/renderer.h"
#include "windowed/app/windowed_app.h"
#include "windowed/form/main_dialog.h"
#include "windowed/pictures/picture_info.h"
#include "windowed/pictures/picture_save.h"
#include "windowed/pictures/save_picture_dialog.h"
#include "windowed/pictures/written_maps.h"
#include "windowed/test_support/gui_test_support.h"

namespace {

// In milliseconds, and an upper limit only: the waits end as soon as their condition holds.
constexpr int kLongWait = 120000;
// Has the 4:3 shape of the 80 x 60 and 40 x 30 rectangles the tests zoom to.
const QSize kCanvas(320, 240);

// A map of a twelve-letter code over bounds 4 wide and 3 high, which at 640 x 480 makes square
// pixels. The viewer fits the frame to its own canvas, so these pixel counts hold only where the
// text is used directly.
PictureText Map(const char* code) {
  PictureText text;
  text.set = DecodeLetters(code, 12);
  text.frame = PictureFrame{-1.5, 2.5, 1, -2, 640, 480};
  return text;
}

// Compares the doubles with == on purpose: the viewer has to give the very bounds expected, not
// near ones.
bool SameFrame(const PictureFrame& a, const PictureFrame& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
         a.width == b.width && a.height == b.height;
}

// Gives an empty array for a file that cannot be opened, the same as for an empty file.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks at the view rendered last, not the one asked for, so it turns true only when the render
// has arrived.
bool Showing(const ViewerWindow& viewer, const PictureFrame& frame) {
  return viewer.Shown() != nullptr && SameFrame(viewer.Shown()->frame, frame);
}

/// The picture the engine renders of set over frame, in palette's colours.
QImage EngineImage(const CoefficientSet& set, const PictureFrame& frame, const Palette& palette) {
  std::vector<uint8_t> indices;
  // Renders without the viewer's worker or its MakeImage, which makes the result an independent
  // measure. The top row comes first, as in QImage.
  RenderToMemory(set, frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kPaletteIndices, indices);
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const int i = indices[static_cast<size_t>(y) * frame.width + x];
      // The palette holds blue first, in entries of four bytes. RGB32 is also the format of the
      // viewer's own image, so the two can be compared directly.
      image.setPixel(x, y, qRgb(palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]));
    }
  return image;
}

/// A viewer of code shown with its views kCanvas pixels, first view drawn.
struct OpenViewer {
  explicit OpenViewer(const char* code, UseInForm useInForm = {})
      : viewer(Map(code), TestPictureParts(), std::move(useInForm)) {
    // Shown before resizing, because ResizeCanvas relies on the layout to learn how much the
    // window adds around the canvas.
    viewer.show();
    viewer.ResizeCanvas(kCanvas);
  }
  // Resizing replaces the first request by others, so a view alone is not enough: it must also be
  // the one now asked for, at the final size.
  bool Ready() const {
    return viewer.CanvasSize() == kCanvas && viewer.Shown() != nullptr &&
           viewer.Shown()->frame.width == kCanvas.width() && SameFrame(viewer.Shown()->frame, viewer.Frame());
  }
  QWidget* Canvas() { return viewer.centralWidget(); }
  ViewerWindow viewer;
};

class ViewerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each test function, and after each row of one with data, so that
  // nothing pending reaches the next.
  void cleanup() { CancelPendingActions(); }

  void DraggedRectangleGivesTheRenderersBoundsAndPixelsAndBackReturns() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // A copy, since the drag replaces the viewer's frame and the second Back must return to this
    // one.
    const PictureFrame first = open.viewer.Frame();
    const View view = View::Of(first);
    // 80 x 60: the window's aspect, so the corners are taken as dragged.
    QTest::mousePress(open.Canvas(), Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseRelease(open.Canvas(), Qt::LeftButton, {}, QPoint(120, 90));
    // The corners are converted with the view from before the drag, while the size stays the
    // canvas's: 80 of 320 pixels now fill the whole width, a zoom of four.
    const PictureFrame expected{view.X(40), view.X(120),     view.Y(30),
                                view.Y(90), kCanvas.width(), kCanvas.height()};
    // The frame changes at once with the release; only the render has to be waited for.
    QVERIFY(SameFrame(open.viewer.Frame(), expected));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, expected), kLongWait);
    QCOMPARE(open.viewer.ShownImage(), EngineImage(Map("UIESNULXLARA").set, expected, BuiltinPalette()));

    // Deeper once more, then Back twice returns through both views.
    QTest::mousePress(open.Canvas(), Qt::LeftButton, {}, QPoint(200, 100));
    // Dragged from the lower right to the upper left, so the corners arrive in reverse and must
    // still give a smaller view.
    QTest::mouseRelease(open.Canvas(), Qt::LeftButton, {}, QPoint(160, 70));
    const PictureFrame second = open.viewer.Frame();
    QVERIFY(second.right - second.left < expected.right - expected.left);
    // Backspace is the shortcut of the menu's Back. The second return calls the method itself, so
    // both ways are used.
    QTest::keyClick(open.Canvas(), Qt::Key_Backspace);
    QVERIFY(SameFrame(open.viewer.Frame(), expected));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, expected), kLongWait);
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), first));
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, first), kLongWait);
    QCOMPARE(open.viewer.ShownImage(), EngineImage(Map("UIESNULXLARA").set, first, BuiltinPalette()));
  }

  void WheelKeepsThePointUnderTheCursorAndArrowsPan() {
    OpenViewer open("PILLSOYJAJTB");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame first = open.viewer.Frame();
    const QPointF cursor(100, 50);
    // An angle of 240 is two notches of 120, hence the square of kWheelZoom expected below.
    QWheelEvent wheel(cursor, open.Canvas()->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(open.Canvas(), &wheel);
    const PictureFrame zoomed = open.viewer.Frame();
    const View before = View::Of(first), after = View::Of(zoomed);
    QCOMPARE(after.xscale / before.xscale, kWheelZoom * kWheelZoom);
    // A tolerance is needed here, unlike for the dragged corners: the point is worked out again
    // from new bounds, which brings rounding.
    QVERIFY(std::fabs(after.X(100) - before.X(100)) < 1e-12);
    QVERIFY(std::fabs(after.Y(50) - before.Y(50)) < 1e-12);
    QTest::keyClick(open.Canvas(), Qt::Key_Right);
    const PictureFrame panned = open.viewer.Frame();
    // The Right key moves the view right, so its left bound grows, by the share kArrowPan of the
    // view's width.
    QVERIFY(panned.left > zoomed.left);
    QVERIFY(std::fabs((panned.left - zoomed.left) - (zoomed.right - zoomed.left) * kArrowPan) < 1e-12);
    QTRY_VERIFY_WITH_TIMEOUT(Showing(open.viewer, panned), kLongWait);
    // One Back undoes the wheel, and the pan is its own change.
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), zoomed));
    // The second Back reaches the first view, which shows that the two notches were kept as one
    // step.
    open.viewer.Back();
    QVERIFY(SameFrame(open.viewer.Frame(), first));
  }

  void ColormapRecoloursTheKeptCountsWithoutRendering() {
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const auto counts = open.viewer.Shown();
    // Set up before UseColormap, so that the signal at the end of its job is not missed.
    QSignalSpy recoloured(&open.viewer, &ViewerWindow::Recoloured);
    const QString map = QStringLiteral(TESTDATA_DIR "/chroma.map");
    open.viewer.UseColormap(map);
    QVERIFY(recoloured.wait(kLongWait));
    // Compares the pointers: the same object means that no new render was taken.
    QCOMPARE(open.viewer.Shown(), counts);  // the same render
    // The test reads the colormap on its own to get the colours to expect.
    FILE* file = fopen(TESTDATA_DIR "/chroma.map", "rb");
    QVERIFY(file != nullptr);
    const Palette chroma = ColormapPalette(file, "chroma.map", MessageSink{});
    fclose(file);
    // If the two palettes were equal, the comparisons below could not tell a recoloured picture
    // from an untouched one.
    QVERIFY(chroma != BuiltinPalette());
    QCOMPARE(open.viewer.ShownImage(), EngineImage(Map("UIESNULXLARA").set, open.viewer.Frame(), chroma));
    // Takes effect before it returns, unlike UseColormap, so the image is checked without a wait.
    open.viewer.UseBuiltinPalette();
    QCOMPARE(open.viewer.ShownImage(),
             EngineImage(Map("UIESNULXLARA").set, open.viewer.Frame(), BuiltinPalette()));
    // A colormap that cannot be read leaves the colours as they were: the
    // chroma ones, not the built-in palette.
    open.viewer.UseColormap(map);
    QVERIFY(recoloured.wait(kLongWait));
    QCOMPARE(open.viewer.CurrentPalette(), chroma);
    open.viewer.UseColormap(QStringLiteral("/nonexistent.map"));
    // The signal comes after a failure too, so the test can wait for the attempt to end and then
    // see that nothing changed.
    QVERIFY(recoloured.wait(kLongWait));
    QCOMPARE(open.viewer.CurrentPalette(), chroma);
    QCOMPARE(open.viewer.ShownImage(), EngineImage(Map("UIESNULXLARA").set, open.viewer.Frame(), chroma));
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
    // Called by what writes the picture, so maps knows the exact map by the time the viewer opens
    // the file.
    origin.written = [&maps](const char* name, const PictureText& text) { maps.Remember(name, text); };
    // The viewer keeps a pointer to maps, which is declared earlier and therefore outlives it.
    ViewerWindow viewer(RenderSmallPicture("FGFGMMMMMMMM", false, origin),
                        PictureWindowParts{TestPrompts(), handed ? &maps : nullptr});
    QTRY_COMPARE_WITH_TIMEOUT(viewer.Info().kind, PictureInfo::Kind::kMap, kLongWait);
    // Without the written maps the code can come only from the file's name, and the viewer has to
    // say so.
    QCOMPARE(viewer.Info().codeFromName, !handed);
    // Checked both ways: handed, the code is the exact one; not handed, it must differ from it.
    QCOMPARE(viewer.Info().code == "FGFGMMMMMMMM", handed);
  }

  void ColormapThatIsNoRegularFileIsNotRead() {
    // A PNG's text names a pipe nobody writes to: reading it would wait for
    // ever, and the window with it.
    TestFolder folder;
    const QByteArray fifo = QFile::encodeName(folder.Path("pipe.map"));
    // A pipe without a writer: a plain open for reading would block until one came.
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    PictureText picture = Map("UIESNULXLARA");
    picture.frame.width = 64;
    picture.frame.height = 48;
    // Puts the pipe's name into the picture itself, so the viewer meets it on opening, without any
    // choice by the user.
    picture.colormapPath = fifo.toStdString();
    const std::string png = QFile::encodeName(folder.Path("piped.png")).toStdString();
    QVERIFY(SavePngPicture(png, picture, BuiltinPalette(), RenderMachine{}, [](int32_t) {
              return true;
            }).written);

    ViewerWindow viewer(folder.Path("piped.png"), TestPictureParts());
    // Nothing is missed by connecting only now: the file's content reaches the window in a queued
    // call, which needs the event loop to run.
    QSignalSpy recoloured(&viewer, &ViewerWindow::Recoloured);
    viewer.show();
    QVERIFY(recoloured.wait(kLongWait));
    // The refused colormap must not spoil the rest: the map is still read and shown, in the
    // built-in colours.
    QCOMPARE(viewer.Info().kind, PictureInfo::Kind::kMap);
    QCOMPARE(viewer.CurrentPalette(), BuiltinPalette());
    const QString said = viewer.statusBar()->currentMessage();
    QVERIFY2(said.contains("pipe.map") && said.contains("not a regular file"), qPrintable(said));
    // The same from the colormap dialog, and for a device.
    viewer.UseColormap(QStringLiteral("/dev/zero"));
    QVERIFY(recoloured.wait(kLongWait));
    QVERIFY2(viewer.statusBar()->currentMessage().contains("not a regular file"),
             qPrintable(viewer.statusBar()->currentMessage()));
    QCOMPARE(viewer.CurrentPalette(), BuiltinPalette());
  }

  void SavedPictureEqualsOmbrithsRenderFromTheFile_data() {
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<QSize>("size");
    // An invalid size stands for "leave the dialog's own", which is that of the view handed to it.
    QTest::newRow("palette, the window's size") << 0 << QSize();
    QTest::newRow("smoothed 3, another aspect") << 3 << QSize(200, 200);
  }

  void SavedPictureEqualsOmbrithsRenderFromTheFile() {
    QFETCH(int, smoothing);
    QFETCH(QSize, size);
    TestFolder folder;
    OpenViewer open("UIESNULXLARA");
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // Starts at (40, 30) and is 80 x 60, so it ends at (120, 90): QRectF takes a width and height,
    // not a second corner.
    open.viewer.ZoomToRectangle(QRectF(40, 30, 80, 60));
    PictureText view = Map("UIESNULXLARA");
    view.frame = open.viewer.Frame();
    SavePictureDialog dialog(view, open.viewer.CurrentPalette(), TestPrompts());
    if (size.isValid()) dialog.SetSize(size.width(), size.height());
    dialog.SetSmoothing(smoothing);
    dialog.SetPath(folder.Path("saved.png"));
    // The save runs on after Start returns, and SaveEnded carries whether it succeeded as its
    // first argument.
    QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
    dialog.Start();
    QVERIFY(ended.wait(kLongWait));
    QCOMPARE(ended.first().first().toBool(), true);
    QProcess ombrith;
    ombrith.setWorkingDirectory(QDir::currentPath());
    // The program gets the saved file alone, so an equal result shows that the text in it
    // describes the view fully.
    QStringList arguments{"--from", "saved.png", "/Oagain.png", "/S0"};
    if (smoothing > 0) arguments << "--aa" << QString::number(smoothing);  // --from takes no smoothing
    ombrith.start(QStringLiteral(OMBRITH_PATH), arguments);
    QVERIFY(ombrith.waitForFinished(kLongWait));
    QCOMPARE(ombrith.exitCode(), 0);
    const QImage saved(folder.Path("saved.png")), again(folder.Path("again.png"));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), size.isValid() ? size : kCanvas);
    // Both are brought to one format, so that colours are compared and not the way each file
    // stores them.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), again.convertToFormat(QImage::Format_RGB32));
    // EngineImage does no smoothing, so it can be the measure only for the plain picture, which
    // also has the viewer's own size.
    if (smoothing == 0) {
      QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
               EngineImage(view.set, open.viewer.Frame(), BuiltinPalette()));
    }
  }

  void CancelledSaveLeavesNoFile() {
    TestFolder folder;
    SavePictureDialog dialog(Map("UIESNULXLARA"), BuiltinPalette(), TestPrompts());
    // Nearly 70 million pixels at the most smoothing, so that the save is still running when the
    // test cancels it.
    dialog.SetSize(9933, 7016);
    dialog.SetSmoothing(kMostSmoothing);
    dialog.SetPath(folder.Path("poster.png"));
    QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
    dialog.Start();
    QVERIFY(dialog.Saving());
    dialog.reject();  // Cancel while saving stops the save, the dialog stays
    QVERIFY(ended.wait(kLongWait));
    // A cancelled save also ends with the signal, reporting false.
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(dialog.Outcome().startsWith("Cancelled"));
    // Hidden files are listed as well, so a partly written file under a dotted name that contains
    // "poster" would be found too.
    QCOMPARE(QDir(QDir::currentPath()).entryList(QDir::Files | QDir::Hidden).filter("poster"), QStringList());
  }

  void TypedPathOfAFileThereIsReplacedOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<bool>("browsed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("typed, No") << false << int(QMessageBox::No) << true << false;
    QTest::newRow("typed, Yes") << false << int(QMessageBox::Yes) << true << true;
    // The No is scripted but must stay unused: the file dialog has asked already, and a second
    // question would wrongly keep the old file.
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
    // Not a picture, so afterwards the content tells at once whether the file was replaced.
    there.write("kept");
    there.close();
    ScriptedPrompts prompts;
    prompts.answers.push_back(QMessageBox::StandardButton(answer));
    SavePictureDialog dialog(Map("UIESNULXLARA"), BuiltinPalette(), TestPrompts());
    dialog.SetSize(32, 24);
    if (browsed) {
      prompts.paths.push_back(path);  // Start asks the file dialog for a name
    } else {
      dialog.SetPath(path);
    }
    QSignalSpy ended(&dialog, &SavePictureDialog::SaveEnded);
    dialog.Start();
    // Start asks before it begins to save, so the question is already recorded when it returns.
    QCOMPARE(prompts.messages.size(), size_t(asked ? 1 : 0));
    if (asked) {
      QVERIFY(prompts.messages[0].text.contains(path));
      // No is the default, so pressing Enter without reading does not replace the file.
      QCOMPARE(prompts.messages[0].defaultButton, QMessageBox::No);
    }
    if (replaced) {
      QVERIFY(ended.wait(kLongWait));
      QCOMPARE(ended.first().first().toBool(), true);
      // Reading the file back as a 32 x 24 picture proves that the old bytes are gone.
      QCOMPARE(QImage(path).size(), QSize(32, 24));
    } else {
      // After a No there is nothing to wait for: no save was begun, and so no end is signalled.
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
    // The callback holds a reference to dialog, which is declared before the viewer and so
    // outlives it.
    OpenViewer open("FGFGMMMMMMMM", [&](const FormPicture& picture) { dialog.UseViewInForm(picture); });
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // The second zoom takes its pixels from the view the first one made. Two in a row from odd
    // corners give bounds with many digits, a harder test for the way through text.
    open.viewer.ZoomToRectangle(QRectF(33, 17, 80, 60));
    open.viewer.ZoomToRectangle(QRectF(101, 7, 40, 30));
    const PictureFrame frame = open.viewer.Frame();
    open.viewer.UseViewInForm();
    QCOMPARE(dialog.findChild<QLineEdit*>(ControlName(kIdSpecificFractal))->text(),
             QStringLiteral("FGFGMMMMMMMM"));
    QVERIFY(dialog.UpdateData(true));  // the fields read back as the very doubles
    // Exact equality again: the bounds went into the fields as text and must come back without
    // losing a digit.
    QCOMPARE(dialog.form.leftBound, frame.left);
    QCOMPARE(dialog.form.rightBound, frame.right);
    QCOMPARE(dialog.form.topBound, frame.top);
    QCOMPARE(dialog.form.bottomBound, frame.bottom);
    QCOMPARE(dialog.form.width, uint32_t(kCanvas.width()));
    QCOMPARE(dialog.form.height, uint32_t(kCanvas.height()));
    QCOMPARE(dialog.form.randomBox, 0);
  }

  void UseInFormThenGenerateNeverReplacesThePictureTheViewCameFrom() {
    TestFolder folder;
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    // A bitmap under its code name, which is the name "Generate!" gives the
    // map the viewer reads from it (letters that decode and encode alike).
    const QString source = RenderSmallPicture("MMMMMMMMMMMM", false);
    // Kept to show later that generating left the source untouched, byte for byte.
    const QByteArray before = FileBytes(source);
    ViewerWindow viewer(source, TestPictureParts(),
                        [&](const FormPicture& picture) { dialog.UseViewInForm(picture); });
    viewer.show();
    viewer.ResizeCanvas(kCanvas);
    // The file is read in a job and the view rendered after that, so the kind, the render and the
    // canvas size are awaited together.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.Info().kind == PictureInfo::Kind::kMap && viewer.Shown() != nullptr &&
                                 viewer.CanvasSize() == kCanvas,
                             kLongWait);
    viewer.UseViewInForm();
    const PictureFrame frame = viewer.Frame();
    CloseWhenOver(nullptr);
    dialog.GenerateFromForm();
    QCOMPARE(FileBytes(source), before);
    // The source's name is taken, so the new picture gets its size added: at 320 x 240,
    // "MMMMMMMMMMMM.320x240.BMP".
    const QString kept =
        folder.Path(QStringLiteral("MMMMMMMMMMMM.%1x%2.BMP").arg(frame.width).arg(frame.height));
    QVERIFY2(QFile::exists(kept), qPrintable(folder.Pictures().join(' ')));
    // Rows are padded to a multiple of four bytes, so 318 would count as 320. Here 320 x 240 gives
    // 76800, and with the 1078 in front 77878 bytes.
    QCOMPARE(FileBytes(kept).size(), qsizetype{1078} + (frame.width + 3) / 4 * 4 * frame.height);

    // Values loaded from a parameter set are no longer that picture's view.
    QVERIFY(dialog.SaveParameterSet(folder.Path(QStringLiteral("set.par"))));
    // The set just saved is loaded again, so the values stay the same. It is the loading itself
    // that must end the tie to the source picture.
    QVERIFY(dialog.LoadParameterSet(folder.Path(QStringLiteral("set.par"))));
    CloseWhenOver(nullptr);
    dialog.GenerateFromForm();
    QCOMPARE(QString::fromStdString(TestRuns().Settings().sourcePicture), QString());
  }
};

}  // namespace

DROVIK_GUI_TEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
