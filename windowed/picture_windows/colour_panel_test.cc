// The colour panel drives the viewer's colours: each control changes the
// colouring or palette in force and the picture shown follows at once, from
// the counts kept (no render). Space starts and stops the cycling, which
// moves the offset at the chosen rate. A saved picture carries the colouring
// and palette shown, ombrith renders it again from the file, and a viewer of
// it opens in them; a saved palette reads back as the colours in force.
#include "windowed/picture_windows/colour_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>
#include <cstdio>

#include "engine/colour/chosen_palette.h"
#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"
#include "engine/picture/png_reader.h"
#include "windowed/app/windowed_app.h"
#include "windowed/picture_windows/save_picture_dialog.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/test_support/viewer_test_support.h"

namespace {

// Has the 4:3 shape of the 640 by 480 frame in Map, at half its width and height.
const QSize kCanvas(320, 240);

/// A viewer of an accepted set, its first view drawn kCanvas pixels.
struct OpenViewer {
  OpenViewer() : viewer(Map(), TestPictureParts()) {
    viewer.show();
    viewer.ResizeCanvas(kCanvas);
  }
  static PictureText Map() {
    PictureText text;
    text.set = DecodeLetters("UIESNULXLARA", 12);
    text.frame = PictureFrame{-1.5, 2.5, 1, -2, 640, 480};
    return text;
  }
  // A first view may have been drawn for the size the window had before ResizeCanvas, so both the
  // canvas and the frame shown have to match kCanvas. Shown is tested for null before its frame is
  // read.
  bool Ready() const {
    return viewer.CanvasSize() == kCanvas && viewer.Shown() != nullptr &&
           viewer.Shown()->frame.width == kCanvas.width() && viewer.Shown()->frame.height == kCanvas.height();
  }
  ViewerWindow viewer;
};

/// The viewer's kept view coloured by palette and colouring, apart from the
/// viewer's own colouring.
QImage Expected(const ViewerWindow& viewer, const Palette& palette, const Colouring& colouring) {
  const RenderedView& shown = *viewer.Shown();
  QImage image(shown.frame.width, shown.frame.height, QImage::Format_RGB32);
  // Colour takes its row length in pixels while bytesPerLine gives bytes: a row of 320 pixels of 4
  // bytes is 1280 bytes, and 1280 / 4 is 320.
  Recolouring(KeptView{shown.frame.width, shown.frame.height, shown.counts.data(), shown.distances.data()})
      .Colour(palette, colouring, reinterpret_cast<Rgb32*>(image.bits()), image.bytesPerLine() / 4);
  return image;
}

/// The user picks entry index of box.
void Pick(QComboBox* box, int index) {
  // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the signal is
  // emitted by hand after the index is set. A name findText does not find gives -1, which leaves
  // the box with nothing selected.
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Takes its colours by value, so the gradient passed in keeps its own order.
CycleColours Reversed(CycleColours colours) {
  std::reverse(colours.begin(), colours.end());
  return colours;
}

/// What a PNG's text chunks say of it.
PictureText TextOf(const QString& path) {
  // A file that cannot be opened gives a default PictureText, so the caller's comparisons fail
  // instead of a null FILE being read.
  FILE* in = fopen(QFile::encodeName(path).constData(), "rb");
  if (in == nullptr) return {};
  const PngTextResult png = ReadPicturePng(in);
  fclose(in);
  return ParsePictureChunks(png.text).text.value_or(PictureText{});
}

// Qt Test runs each private slot as a test, apart from cleanup and the slots ending in _data,
// which supply the rows for the test of the same name.
class ColourPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test and each data row, a failed one too, so that an action still waiting does
  // not carry over into the next.
  void cleanup() { CancelPendingActions(); }

  void EachControlDrivesTheColoursWithoutRendering() {
    OpenViewer open;
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // Held for the last check of this test, which compares pointers: a view rendered anew would
    // differ even if its pixels came out the same.
    const auto kept = open.viewer.Shown();
    ColourPanel* panel = open.viewer.Colours().Panel();
    QVERIFY(open.viewer.Colours().Dock()->isVisible());
    QCOMPARE(open.viewer.CurrentColouring(), Colouring{});
    QCOMPARE(panel->PaletteBox()->currentText(), QStringLiteral("rainbow"));

    Pick(panel->ModeBox(), panel->ModeBox()->findText(QStringLiteral("Histogram")));
    QCOMPARE(open.viewer.CurrentColouring().mode, ColourMode::kHistogram);
    const QString ocean = QStringLiteral("ocean");
    Pick(panel->PaletteBox(), panel->PaletteBox()->findText(ocean));
    QCOMPARE(ColoursOf(open.viewer.CurrentPalette()), *GradientOfName("ocean"));
    panel->ReverseBox()->click();
    QCOMPARE(ColoursOf(open.viewer.CurrentPalette()), Reversed(*GradientOfName("ocean")));
    // The sliders count in tenths: 305 / 10 gives the offset 30.5 and 25 / 10 the speed 2.5.
    // Colouring lists its fields as mode, speed, offset, so the speed comes first in the value
    // expected.
    panel->OffsetSlider()->setValue(305);
    panel->SpeedSlider()->setValue(25);
    const Colouring chosen{ColourMode::kHistogram, 2.5, 30.5};
    QCOMPARE(open.viewer.CurrentColouring(), chosen);
    // Expected colours the same kept counts by a separate call, so this checks the pixels and not
    // just the settings the viewer reports.
    QCOMPARE(open.viewer.ShownImage(),
             Expected(open.viewer, PaletteOf(Reversed(*GradientOfName("ocean"))), chosen));

    // Smooth: each pixel between two colours, by its distance.
    Pick(panel->ModeBox(), panel->ModeBox()->findText(QStringLiteral("Smooth")));
    const Colouring smooth{ColourMode::kSmooth, 2.5, 30.5};
    QCOMPARE(open.viewer.CurrentColouring(), smooth);
    QCOMPARE(open.viewer.ShownImage(),
             Expected(open.viewer, PaletteOf(Reversed(*GradientOfName("ocean"))), smooth));
    // The same view and palette in histogram mode must give another picture; otherwise the smooth
    // comparison above would pass even if the mode had no effect.
    QVERIFY(open.viewer.ShownImage() != Expected(open.viewer, open.viewer.CurrentPalette(), chosen));

    // The menu's Reverse and the panel's are one; the built-in palette takes
    // the rainbow's place in the list.
    QCOMPARE(panel->ReverseBox()->isChecked(), true);
    // Set through the viewer this time, to see that the panel's box follows a change it did not
    // make itself.
    open.viewer.Colours().SetReversed(false);
    QCOMPARE(panel->ReverseBox()->isChecked(), false);
    open.viewer.Colours().UseBuiltinPalette();
    QCOMPARE(panel->PaletteBox()->currentText(), QStringLiteral("rainbow"));
    QCOMPARE(open.viewer.ShownImage(), Expected(open.viewer, BuiltinPalette(), smooth));
    QCOMPARE(open.viewer.Shown(), kept);  // never rendered again
  }

  void AColourFileFromThePanelShowsByItsName() {
    TestFolder folder;
    ScriptedPrompts prompts;
    const QString gpl = folder.Path("two.gpl");
    QFile file(gpl);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GIMP Palette\nName: two\n255 0 0 red\n0 0 255 blue\n");
    // Closed before the viewer reads it, because QFile may still hold the written bytes in its
    // buffer.
    file.close();
    OpenViewer open;
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    QSignalSpy recoloured(&open.viewer, &ViewerWindow::Recoloured);
    // The answer to the file dialog has to be queued before the click that opens it.
    prompts.paths.push_back(gpl);
    open.viewer.Colours().Panel()->ColourFileButton()->click();
    // wait counts only a signal that arrives after it is called. The test therefore relies on the
    // file's colours being taken up through the event loop, after click has returned.
    QVERIFY(recoloured.wait(kLongWait));
    QCOMPARE(prompts.fileDialogs.back(), &kColourFileDialog);
    // The file is read again directly to get the palette to expect. The check that it differs from
    // the built-in one keeps the comparison after it from passing when the viewer has not changed
    // its colours.
    FILE* in = fopen(QFile::encodeName(gpl).constData(), "rb");
    const Palette two = PaletteOfColourFile(in, "two.gpl", MessageSink{});
    fclose(in);
    QVERIFY(two != BuiltinPalette());
    QCOMPARE(open.viewer.CurrentPalette(), two);
    QCOMPARE(open.viewer.Colours().Panel()->PaletteBox()->currentText(), QStringLiteral("two.gpl"));
  }

  void SpaceStartsAndStopsCyclingWhichMovesTheOffsetAtTheRate() {
    OpenViewer open;
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    ColourPanel* panel = open.viewer.Colours().Panel();
    panel->RateBox()->setValue(10);
    QCOMPARE(open.viewer.Colours().CycleRate(), 10.0);
    // AdvanceCycle takes seconds and works without the cycling being started: 0.25 s at 10 colours
    // a second moves the offset from 0 to 2.5.
    open.viewer.Colours().AdvanceCycle(0.25);
    QCOMPARE(open.viewer.CurrentColouring().offset, 2.5);
    // 2.5 + 120 = 122.5, which wraps round the 120 colours of the cycle to 2.5 again.
    open.viewer.Colours().AdvanceCycle(12);  // 120 colours on: the same place on the cycle
    QCOMPARE(open.viewer.CurrentColouring().offset, 2.5);
    QCOMPARE(open.viewer.ShownImage(),
             Expected(open.viewer, BuiltinPalette(), Colouring{ColourMode::kCycle, 1, 2.5}));

    QTest::keyClick(open.viewer.Canvas(), Qt::Key_Space);
    QVERIFY(open.viewer.Colours().Cycling());
    QVERIFY(panel->CycleButton()->isChecked());
    // The offset moves on by itself while cycling.
    QTRY_VERIFY_WITH_TIMEOUT(open.viewer.CurrentColouring().offset != 2.5, kLongWait);
    QTest::keyClick(open.viewer.Canvas(), Qt::Key_Space);
    QVERIFY(!open.viewer.Colours().Cycling());
    QVERIFY(!panel->CycleButton()->isChecked());
    // The panel's button starts it as well.
    panel->CycleButton()->click();
    QVERIFY(open.viewer.Colours().Cycling());
    panel->CycleButton()->click();
    QVERIFY(!open.viewer.Colours().Cycling());
    // A closed viewer (kept, not deleted) colours no more frames.
    panel->CycleButton()->click();
    QVERIFY(open.viewer.Colours().Cycling());
    open.viewer.close();
    QVERIFY(!open.viewer.Colours().Cycling());
  }

  void NumbersBesideTheSlidersAreRoundedAndFitTheirWidth() {
    // Offsets wrap at 120 and are rounded to tenths: -3 becomes 117.0, and 250.25 - 240 = 10.25
    // becomes 10.3. 119.96 would round to 120.0, which is the start of the cycle, so it shows as
    // 0.0, while 119.94 stays 119.9. -0.04 must not show a minus sign. Speeds have two decimals up
    // to 999.994; 1000, 0.001 and the extreme values take the form with three significant digits,
    // of which 1.23e-300 is the longest text here.
    const struct {
      double value;
      const char* text;
    } offsets[] = {{54.614342619999995, "54.6"},
                   {0, "0.0"},
                   {119.96, "0.0"},
                   {119.94, "119.9"},
                   {-3, "117.0"},
                   {250.25, "10.3"},
                   {1e300, "0.0"},
                   {-0.04, "0.0"}},
      speeds[] = {{1, "1.00"},         {0.25, "0.25"},  {0.1 + 0.2, "0.30"}, {10, "10.00"},
                  {999.994, "999.99"}, {1000, "1e+03"}, {0.001, "0.001"},    {1.23456e-300, "1.23e-300"},
                  {1e300, "1e+300"}};
    ColourPanel panel;
    // Measures the text in the label's own font against the room inside its frame and margins, not
    // against its whole width.
    const auto fits = [](const QLabel* label, const QString& text) {
      return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
    };
    for (const auto& o : offsets) {
      QCOMPARE(OffsetText(o.value), QString(o.text));
      QVERIFY2(fits(panel.OffsetLabel(), o.text), o.text);
    }
    for (const auto& s : speeds) {
      QCOMPARE(SpeedText(s.value), QString(s.text));
      QVERIFY2(fits(panel.SpeedLabel(), s.text), s.text);
    }
    // The labels keep their width whatever they show.
    const int offsetWidth = panel.OffsetLabel()->width(), speedWidth = panel.SpeedLabel()->width();
    panel.ShowColouring(Colouring{ColourMode::kSmooth, 1.23456e-300, 54.614342619999995});
    QCOMPARE(panel.OffsetLabel()->width(), offsetWidth);
    QCOMPARE(panel.SpeedLabel()->width(), speedWidth);
    QCOMPARE(panel.OffsetLabel()->text(), QString("54.6"));
  }

  void CyclingForManyStepsMovesNeitherTheViewNorThePanel() {
    OpenViewer open;
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    const PictureFrame frame = open.viewer.Frame();
    const auto shown = open.viewer.Shown();
    const QSize canvas = open.viewer.CanvasSize();
    const int dockWidth = open.viewer.Colours().Dock()->width();
    QSignalSpy rendered(&open.viewer, &ViewerWindow::ViewShown);
    // One speed for each 500 steps, put in force at steps 0, 500 and so on to 2500. A loop of more
    // than 3000 steps would read past the end of this table.
    const double speeds[] = {1, 0.25, 7.3, 0.1 + 0.2, 1000, 0.001};
    for (int step = 0; step < 3000; ++step) {
      // Frames a little apart, as the timer gives them: offsets such as
      // 54.614342619999995.
      open.viewer.Colours().AdvanceCycle(0.0137 + step * 1e-7);
      if (step % 500 == 0) open.viewer.Colours().SetSpeed(speeds[step / 500]);
      if (step % 50 == 0) {
        // Layout changes take effect through the event loop, so pending events are handled before
        // the sizes are compared.
        QApplication::processEvents();
        QCOMPARE(open.viewer.Colours().Dock()->width(), dockWidth);
        QCOMPARE(open.viewer.CanvasSize(), canvas);
      }
    }
    // The last check in the loop is at step 2950; this one covers the steps after it.
    QApplication::processEvents();
    QCOMPARE(open.viewer.Colours().Dock()->width(), dockWidth);
    QCOMPARE(open.viewer.CanvasSize(), canvas);
    QVERIFY(SameFrame(open.viewer.Frame(), frame));
    QCOMPARE(open.viewer.Shown(), shown);  // coloured again, never rendered again
    // The spy was made after the first view was ready, so a single render during the steps would
    // count here.
    QCOMPARE(rendered.count(), 0);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{1,3}\\.[0-9]$"))
                .match(open.viewer.Colours().Panel()->OffsetLabel()->text())
                .hasMatch());
  }

  void AColourFileWithoutColoursIsSaidAndTheColoursStay_data() {
    // Each row gives the bytes of the file and the words the message must have straight after the
    // path.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a text") << QByteArray("hello world\n") << "holds no colours";
    QTest::newRow("words on many lines")
        << QByteArray("red green blue\nand more words\n") << "holds no colours";
    QTest::newRow("empty") << QByteArray() << "holds no colours";
    QTest::newRow("a GIMP palette without colours")
        << QByteArray("GIMP Palette\nName: none\n#\n") << "does not read as a GIMP palette";
  }

  void AColourFileWithoutColoursIsSaidAndTheColoursStay() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, problem);
    TestFolder folder;
    OpenViewer open;
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    // A gradient other than the built-in palette is chosen first, so that keeping the colours can
    // be told from falling back to the built-in ones.
    open.viewer.Colours().UseGradient(QStringLiteral("ember"));
    const Palette before = open.viewer.CurrentPalette();
    QVERIFY(before != BuiltinPalette());
    const QString path = folder.Path("bad.map");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QSignalSpy recoloured(&open.viewer, &ViewerWindow::Recoloured);
    open.viewer.Colours().UseColormap(path);
    // Recoloured comes for a refused file as well, and so marks the end of the attempt. The same
    // spy goes on counting, which is why the accepted file below waits for 2.
    QTRY_COMPARE_WITH_TIMEOUT(recoloured.count(), 1, kLongWait);
    QCOMPARE(open.viewer.CurrentPalette(), before);
    QCOMPARE(open.viewer.Colours().Panel()->PaletteBox()->currentText(), QStringLiteral("ember"));
    const QString message = open.viewer.statusBar()->currentMessage();
    QVERIFY2(message.contains(path + " " + problem) && message.contains("the colours stay as they were"),
             qPrintable(message));
    // A file that does hold a colour among its words is taken.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Opening with WriteOnly empties the file, so the old contents are written again with the
    // colour line after them.
    file.write(contents + "255 0 0\n");
    file.close();
    open.viewer.Colours().UseColormap(path);
    QTRY_COMPARE_WITH_TIMEOUT(recoloured.count(), 2, kLongWait);
    // A palette has four bytes a colour; byte 2 of colour 0 is the red, 255 from the line added.
    // The row that starts as a GIMP palette is left out of this check.
    if (!problem.startsWith("does not")) QCOMPARE(open.viewer.CurrentPalette()[0 * 4 + 2], uint8_t{255});
  }

  void SavedPictureCarriesTheColoursShownAndOpensInThem_data() {
    // The mode travels as an int and is cast back to ColourMode in the test.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("modeName");
    QTest::newRow("histogram") << static_cast<int>(ColourMode::kHistogram) << QStringLiteral("Histogram");
    QTest::newRow("smooth") << static_cast<int>(ColourMode::kSmooth) << QStringLiteral("Smooth");
  }

  void SavedPictureCarriesTheColoursShownAndOpensInThem() {
    QFETCH(int, mode);
    QFETCH(QString, modeName);
    TestFolder folder;
    OpenViewer open;
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    open.viewer.Colours().UseGradient(QStringLiteral("ember"));
    open.viewer.Colours().SetColourMode(static_cast<ColourMode>(mode));
    open.viewer.Colours().SetSpeed(1.5);
    // Set through the viewer because the slider moves in tenths and could not give 7.25.
    open.viewer.Colours().SetOffset(7.25);
    const Colouring shown = open.viewer.CurrentColouring();
    const QString path = folder.Path("saved.png");
    // Has to be set up before SavePicture, which returns only when its dialog is done. The action
    // waits until that dialog is the active modal window, then names the file and starts the job.
    When([] { return qobject_cast<SavePictureDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [path] {
           auto* dialog = qobject_cast<SavePictureDialog*>(QApplication::activeModalWidget());
           dialog->SetPath(path);
           dialog->Start();
         });
    open.viewer.SavePicture();
    // Can be read at once, since the file is complete when SavePicture returns.
    const PictureText text = TextOf(path);
    QCOMPARE(text.colouring, shown);
    QVERIFY(text.palette.has_value());
    QCOMPARE(*text.palette, *GradientOfName("ember"));
    // QImage compares formats as well as pixels, so the loaded PNG is first brought to the RGB32
    // of the picture shown.
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), open.viewer.ShownImage());

    // ombrith renders the same pixels from the file.
    QProcess ombrith;
    // The file names passed are bare, so ombrith has to start in the folder that holds saved.png,
    // here the current directory.
    ombrith.setWorkingDirectory(QDir::currentPath());
    ombrith.start(QStringLiteral(OMBRITH_PATH), {"--from", "saved.png", "/Oagain.png", "/S0"});
    QVERIFY(ombrith.waitForFinished(kLongWait));
    QCOMPARE(ombrith.exitCode(), 0);
    QCOMPARE(QImage(folder.Path("again.png")).convertToFormat(QImage::Format_RGB32),
             open.viewer.ShownImage());

    // A viewer of the file starts in its colouring and colours, which the
    // panel knows by their name.
    ViewerWindow again(path, TestPictureParts());
    again.show();
    // The canvas is not resized here, so a first view of whatever size will do.
    QTRY_VERIFY_WITH_TIMEOUT(again.Shown() != nullptr, kLongWait);
    QCOMPARE(again.CurrentColouring(), shown);
    QCOMPARE(again.CurrentPalette(), open.viewer.CurrentPalette());
    QCOMPARE(again.Colours().Panel()->ModeBox()->currentText(), modeName);
    QCOMPARE(again.Colours().Panel()->PaletteBox()->currentText(), QStringLiteral("ember"));
  }

  void SavedPaletteReadsBackAsTheColoursInForce() {
    TestFolder folder;
    ScriptedPrompts prompts;
    OpenViewer open;
    QTRY_VERIFY_WITH_TIMEOUT(open.Ready(), kLongWait);
    open.viewer.Colours().UseGradient(QStringLiteral("moss"));
    // Reversed, so that a file that lost the order of the colours, or held the plain gradient,
    // would not pass.
    open.viewer.Colours().SetReversed(true);
    const QString path = folder.Path("moss.map");
    prompts.paths.push_back(path);
    open.viewer.Colours().SavePalette();
    QCOMPARE(prompts.fileDialogs.back(), &kSavePaletteDialog);
    // Checked before the file is opened, so that a failed save shows the viewer's own message.
    QVERIFY2(open.viewer.statusBar()->currentMessage().contains("Saved"),
             qPrintable(open.viewer.statusBar()->currentMessage()));
    FILE* in = fopen(QFile::encodeName(path).constData(), "rb");
    QVERIFY(in != nullptr);
    const Palette saved = PaletteOfColourFile(in, "moss.map", MessageSink{});
    fclose(in);
    QCOMPARE(saved, open.viewer.CurrentPalette());
    // The check before this one compares two palettes in the viewer's form; this one ties them to
    // the gradient's own colours, last to first.
    QCOMPARE(ColoursOf(saved), Reversed(*GradientOfName("moss")));
  }
};

}  // namespace

// The test class has Q_OBJECT and is defined in a .cc, so the code moc makes for it is included
// below, after the class.
DROVIK_GUI_TEST_MAIN(ColourPanelTest)
#include "colour_panel_test.moc"
