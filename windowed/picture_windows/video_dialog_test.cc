// "Make Video..." as the user drives it: Picture > Make Video... in the
// viewer writes the very file ombrith --from FILE --video writes for the same
// views, colours and quality (WebM: the same frames), at another size too,
// where both widen the picture's view by one rule;
// Cancel keeps a playable video of the frames made so far and no file beside
// it; a folder that cannot be written leaves nothing and says why.
#include "windowed/picture_windows/video_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"
#include "windowed/app/windowed_app.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/test_support/viewer_test_support.h"

namespace {

// The 4:3 shape of the 64 x 48 picture below, so a video at the picture's own size needs no change
// of aspect. The rows at 80 x 40 (2:1) and 81 x 37 (about 2.19:1) are the ones that do.
const QSize kCanvas(320, 240);
const char* const kCode = "UIESNULXLARA";

// A file that cannot be opened gives the same empty bytes as an empty one, so a caller must check
// for emptiness before it compares: two missing files would otherwise count as equal.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Runs ombrith in the working folder; its standard error when it failed.
QString Ombrith(const QStringList& arguments) {
  // An empty result means success. A failure gives some text even when standard error was silent,
  // because " (failed)" is added to it, so callers need only test isEmpty().
  QProcess ombrith;
  // The tests name ombrith's files relatively (start.png, again.mp4) and look for them through
  // TestFolder::Path, so both must mean the same folder.
  ombrith.setWorkingDirectory(QDir::currentPath());
  ombrith.start(QStringLiteral(OMBRITH_PATH), arguments);
  // False also when the program could not be started, so a wrong OMBRITH_PATH ends here too.
  if (!ombrith.waitForFinished(kLongWait)) return QStringLiteral("ombrith did not finish");
  if (ombrith.exitStatus() != QProcess::NormalExit || ombrith.exitCode() != 0)
    return QString::fromLocal8Bit(ombrith.readAllStandardError()) + QStringLiteral(" (failed)");
  return {};
}

/// The frames ffprobe counts in the video at path; -1 when it cannot read it.
int FramesIn(const QString& path) {
  // With -count_frames ffprobe decodes the stream and nb_read_frames is what came out of it, so
  // the count does not rest on what the file's header claims. The -of options leave the bare
  // number, which toInt can read once trimmed.
  QProcess probe;
  probe.start(QStringLiteral("ffprobe"),
              {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
               "stream=nb_read_frames", "-of", "default=noprint_wrappers=1:nokey=1", path});
  if (!probe.waitForFinished(kLongWait) || probe.exitCode() != 0) return -1;
  // Output that is no number, such as nothing at all or N/A, must give -1 and not the 0 that toInt
  // returns for it.
  bool ok = false;
  const int frames = probe.readAllStandardOutput().trimmed().toInt(&ok);
  return ok ? frames : -1;
}

/// The frames of the video at path as RGB, decoded by ffmpeg; empty when
/// it cannot read it.
QByteArray Decoded(const QString& path) {
  QProcess decoder;
  // The last "-" sends the frames to standard output, one after another without headers, at 3
  // bytes a pixel. The length of the result therefore tells how many frames of a known size there
  // are.
  decoder.start(QStringLiteral("ffmpeg"),
                {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
  if (!decoder.waitForFinished(kLongWait) || decoder.exitCode() != 0) return {};
  return decoder.readAllStandardOutput();
}

// 17 significant digits bring a double back exactly when it is read again. With fewer, ombrith
// would get slightly different bounds from the viewer's and the files could not be compared byte
// for byte.
QString Decimal(double value) { return QString::number(value, 'g', 17); }

// Null while no modal window is open or while the one in front is of another kind, so it serves
// both as the condition to wait for and as the way to reach the dialog.
VideoDialog* OpenVideoDialog() { return qobject_cast<VideoDialog*>(QApplication::activeModalWidget()); }

/// The item after the one named text in the viewer's Picture menu.
QAction* PictureMenuItemAfter(const ViewerWindow& viewer, const QString& text) {
  // Texts are compared with their & marks. The loop stops one short of the end, as the last item
  // has none after it; then, or when the menu or the item is not there, the result is null.
  for (const QAction* menu : viewer.menuBar()->actions()) {
    if (menu->text() != QStringLiteral("&Picture") || menu->menu() == nullptr) continue;
    const QList<QAction*> items = menu->menu()->actions();
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
      if (items[i]->text() == text) return items[i + 1];
  }
  return nullptr;
}

/// The files of the working folder.
QStringList Files() {
  // Hidden entries and folders are listed too, so a temporary file with a leading dot would show
  // up as a leftover.
  return QDir(QDir::currentPath()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// QTest runs each private slot as a test; a slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once for each row and reads its values with QFETCH.
class VideoDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this after each test and each data row, also after one that a failed check ended
  // early.
  void cleanup() { CancelPendingActions(); }

  void ViewersVideoIsTheFileOmbrithWritesForTheSameViewsAndColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ease");
    QTest::addColumn<int>("pictureSmoothing");
    QTest::addColumn<int>("smoothing");
    // A ColourMode as a number, or -1 to leave the picture's own colours as they are.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("quality");
    // The size start.png is made at. Rows with it give ombrith no /X, so the size has to come from
    // the picture.
    const QSize own(64, 48);
    const int web = int(VideoQuality::kWeb);
    // Smoothing and colours equal the picture's here, so ombrith gets neither --aa nor --colour
    // and must take both from start.png.
    QTest::newRow("the picture's colours, smoothed as it is")
        << "zoom.mp4" << false << 2 << 2 << -1 << own << web;
    // Smoothing 3 differs from the picture's 2, so this row also covers a choice that overrides
    // what the picture holds.
    QTest::newRow("eased, smooth colouring, offset, 3 x 3")
        << "eased.mp4" << true << 2 << 3 << int(ColourMode::kSmooth) << own << web;
    QTest::newRow("unsmoothed histogram, offset")
        << "plain.mp4" << false << 0 << 0 << int(ColourMode::kHistogram) << own << web;
    QTest::newRow("VP9 in WebM") << "zoom.webm" << false << 2 << 2 << -1 << own << web;
    QTest::newRow("another size and aspect") << "wide.mp4" << false << 2 << 2 << -1 << QSize(80, 40) << web;
    QTest::newRow("lossless at an odd size of another aspect")
        << "exact.mp4" << false << 0 << 0 << -1 << QSize(81, 37) << int(VideoQuality::kLossless);
    QTest::newRow("high in WebM") << "high.webm" << false << 0 << 0 << -1 << own << int(VideoQuality::kHigh);
  }

  // ombrith makes a picture, the viewer opens it, zooms, recolours and makes a video through the
  // dialog; then ombrith makes the same video from the command line and the two are compared.
  // Whatever is set in the viewer must therefore be matched by an argument further down.
  void ViewersVideoIsTheFileOmbrithWritesForTheSameViewsAndColours() {
    QFETCH(QString, name);
    QFETCH(bool, ease);
    QFETCH(int, pictureSmoothing);
    QFETCH(int, smoothing);
    QFETCH(int, mode);
    QFETCH(QSize, size);
    QFETCH(int, quality);
    TestFolder folder;
    // The picture the zoom starts from: 64 x 48 in colours of its own.
    QStringList picture = QStringList{"/F" + QString::fromLatin1(kCode), "/B-1.5,2.5,1,-2", "/X64,48"};
    picture << "--palette-speed"
            << "0.05"
            << "--png"
            << "/Ostart.png"
            << "/S0";
    if (pictureSmoothing > 0) picture << "--aa" << QString::number(pictureSmoothing);
    const QString made = Ombrith(picture);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    ViewerWindow viewer(folder.Path("start.png"), TestPictureParts());
    viewer.show();
    viewer.ResizeCanvas(kCanvas);
    // The rectangle below is in canvas pixels, so it picks the intended part only once the canvas
    // has its size and the map has been read. The frame shown must also have caught up with the
    // one asked for.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.Info().kind == PictureInfo::Kind::kMap &&
                                 viewer.CanvasSize() == kCanvas && viewer.Shown() != nullptr &&
                                 SameFrame(viewer.Shown()->frame, viewer.Frame()),
                             kLongWait);
    // 80 x 60 is a quarter of the canvas each way and has its shape.
    viewer.ZoomToRectangle(QRectF(200, 120, 80, 60));
    QStringList colours;
    // The colours go to the viewer and, in the same values, to ombrith's arguments; change one and
    // the other must follow. 37.5 is exact in binary, so its text and the double agree.
    if (mode >= 0) {
      viewer.Colours().SetColourMode(static_cast<ColourMode>(mode));
      viewer.Colours().SetOffset(37.5);
      colours << "--colour" << ColourModeName(static_cast<ColourMode>(mode)) << "--palette-offset"
              << "37.5";
    }
    VideoChoices choices;
    choices.width = size.width();
    choices.height = size.height();
    // 1 second at 8 frames a second is the 8 frames counted below; the same two numbers are given
    // to ombrith as text.
    choices.seconds = 1;
    choices.fps = 8;
    choices.ease = ease;
    choices.smoothing = smoothing;
    choices.quality = static_cast<VideoQuality>(quality);
    bool started = false;
    // Arranged before the menu item is triggered, because trigger() does not return while the
    // modal dialog is open. The captured locals outlive it, as the test waits in that call.
    When([] { return OpenVideoDialog() != nullptr; },
         [&] {
           VideoDialog* dialog = OpenVideoDialog();
           dialog->SetChoices(choices);
           dialog->SetPath(folder.Path(name));
           dialog->Start();
           started = dialog->Making();
         });
    // Picture > Make Video..., just after Save Picture...; modal until the
    // video is whole.
    QAction* make = PictureMenuItemAfter(viewer, QStringLiteral("&Save Picture..."));
    QVERIFY(make != nullptr);
    QCOMPARE(make->text(), QStringLiteral("Make &Video..."));
    QVERIFY(make->isEnabled());
    make->trigger();
    // Still false when the dialog never appeared or Start() refused the choices or the path.
    QVERIFY(started);
    QVERIFY(QFile::exists(folder.Path(name)));
    QVERIFY(Files().filter(QStringLiteral(".part")).isEmpty());

    // ombrith's video of the same views: the picture's own, to the view
    // shown taken to the video's size; at another size, ombrith widens the
    // picture's own view by the rule drovik does.
    const PictureFrame end = Resized(viewer.Frame(), size.width(), size.height());
    // Keeps the extension, as zoom.webm gives again.webm: among ombrith's arguments it is the one
    // thing that tells WebM from MP4.
    const QString again = QStringLiteral("again") + name.mid(name.lastIndexOf('.'));
    QStringList arguments{"--from", "start.png", "--video", again, "--seconds", "1", "--fps", "8"};
    arguments << "--zoom-to"
              << QStringLiteral("%1,%2,%3,%4")
                     .arg(Decimal(end.left), Decimal(end.right), Decimal(end.top), Decimal(end.bottom));
    if (smoothing != pictureSmoothing) arguments << "--aa" << QString::number(smoothing);
    if (ease) arguments << "--ease";
    arguments << "--quality" << QString::fromLatin1(VideoQualityRowOf(choices.quality).name);
    if (size != QSize(64, 48)) arguments << QStringLiteral("/X%1,%2").arg(size.width()).arg(size.height());
    // colours is empty in the rows with mode -1.
    const QString failed = Ombrith(arguments + colours);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(FramesIn(folder.Path(name)), 8);
    if (name.endsWith(QStringLiteral(".mp4"))) {
      const QByteArray ours = FileBytes(folder.Path(name)), theirs = FileBytes(folder.Path(again));
      QVERIFY(!ours.isEmpty());
      QVERIFY2(ours == theirs, "the viewer's video differs from ombrith's");
    } else {
      // WebM's muxer writes random ids into every file: the frames agree.
      const QByteArray ours = Decoded(folder.Path(name)), theirs = Decoded(folder.Path(again));
      // For 64 x 48 this is 8 x 64 x 48 x 3 = 73728 bytes. Checking the size first also rules out
      // two failed decodings, which would both be empty and so equal.
      QCOMPARE(ours.size(), 8 * size.width() * size.height() * 3);
      QVERIFY2(ours == theirs, "the viewer's video differs from ombrith's");
    }
  }

  void CancelKeepsAPlayableVideoOfTheFramesMadeAndNothingBesideIt() {
    TestFolder folder;
    const PictureText map = TestMap(kCode);
    PictureFrame shown = map.frame;
    // 0.2 wide and 0.15 high, the 4:3 of the 320 x 240 video. Top is above bottom in value, as the
    // imaginary axis points up.
    shown.left = 0.9, shown.right = 1.1, shown.top = 0.1, shown.bottom = -0.05;
    VideoDialog dialog(map, map.frame, shown, BuiltinPalette(), TestPrompts());
    VideoChoices choices;
    choices.width = 320;
    choices.height = 240;
    // The rate is left at its default, which makes 1800 frames of these 60 seconds (30 a second):
    // enough for Cancel to come well before the end.
    choices.seconds = 60;
    choices.smoothing = 4;
    dialog.SetChoices(choices);
    dialog.SetPath(folder.Path("long.mp4"));
    // Connected before Start(), so no end can be missed.
    QSignalSpy ended(&dialog, &VideoDialog::VideoEnded);
    dialog.Start();
    QVERIFY(dialog.Making());
    // Cancelling before a frame was made would leave no video to keep, so the test waits until the
    // bar speaks of frames.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ProgressText().startsWith(QStringLiteral("Frame ")), kLongWait);
    dialog.reject();  // Cancel while making stops the video, the dialog stays
    QVERIFY(ended.wait(kLongWait));
    QCOMPARE(ended.first().at(0).toBool(), false);
    const qint64 frames = ended.first().at(1).toLongLong();
    QVERIFY(frames > 0 && frames < 1800);
    QVERIFY2(dialog.Outcome().startsWith(QStringLiteral("Cancelled: ")) &&
                 dialog.Outcome().contains(QStringLiteral("first %1 of 1800 frames").arg(frames)),
             qPrintable(dialog.Outcome()));
    QCOMPARE(Files(), QStringList{"long.mp4"});
    // The count signalled, the one in the outcome line and the one decoded from the file must all
    // agree.
    QCOMPARE(FramesIn(folder.Path("long.mp4")), frames);
  }

  // One dialog makes a short video and fills last; two later ones, for an unsmoothed and a
  // smoothed picture, must offer what it holds.
  void TheNextVideoOffersTheLastOnesChoicesAndFolder() {
    TestFolder folder;
    PictureText map = TestMap(kCode);
    PictureFrame shown = map.frame;
    shown.left = 0.9, shown.right = 1.1, shown.top = 0.1, shown.bottom = -0.05;
    LastVideoChoices last;
    VideoChoices made;
    made.width = 64;
    made.height = 48;
    // Half a second at 8 a second: 4 frames, so the video is soon done.
    made.seconds = 0.5;
    made.fps = 8;
    made.ease = true;
    made.smoothing = 2;
    made.quality = VideoQuality::kHigh;
    {
      // The block destroys the first dialog before the next is made. last stands outside it
      // because the dialogs hold a bare pointer to it.
      VideoDialog first(map, map.frame, shown, BuiltinPalette(), TestPrompts());
      first.UseChoices(&last);
      QCOMPARE(first.Choices().width, VideoChoices().width);  // nothing made yet: the defaults
      first.SetChoices(made);
      first.SetPath(folder.Path("first.mp4"));
      QSignalSpy ended(&first, &VideoDialog::VideoEnded);
      first.Start();
      QVERIFY(ended.wait(kLongWait));
      QVERIFY2(ended.first().at(0).toBool(), qPrintable(first.Outcome()));
    }
    QVERIFY(last.made);
    // A picture of its own smoothing keeps it; an unsmoothed one takes the last.
    for (const int32_t own : {0, 3}) {
      map.smoothing = own;
      VideoDialog next(map, map.frame, shown, BuiltinPalette(), TestPrompts());
      next.UseChoices(&last);
      const VideoChoices offered = next.Choices();
      QCOMPARE(offered.width, made.width);
      QCOMPARE(offered.height, made.height);
      QCOMPARE(offered.seconds, made.seconds);
      QCOMPARE(offered.fps, made.fps);
      QCOMPARE(offered.ease, made.ease);
      QCOMPARE(offered.quality, made.quality);
      // With own 0 the last video's 2 is offered; with own 3 the picture's 3.
      QCOMPARE(offered.smoothing, own > 0 ? own : made.smoothing);
      // The folder alone, ending in a slash and without first.mp4, so a new name can be typed
      // after it.
      QCOMPARE(next.Path(), QFileInfo(folder.Path("first.mp4")).absolutePath() + '/');
    }
  }

  void AFolderThatCannotBeWrittenLeavesNothingAndSaysWhy_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a read-only folder") << true;
    QTest::newRow("a file where the folder should be") << false;
  }

  // Both rows aim at shut/video.mp4 and differ in why it cannot be made, which the system's own
  // error text in the outcome must tell.
  void AFolderThatCannotBeWrittenLeavesNothingAndSaysWhy() {
    QFETCH(bool, readOnly);
    if (readOnly && geteuid() == 0) QSKIP("root writes into a read-only folder");
    TestFolder folder;
    QVERIFY(QDir().mkdir(folder.Path("shut")));
    if (readOnly) {
      // Read and search without write: the folder can still be listed below, but no file can be
      // made in it.
      QVERIFY(chmod(QFile::encodeName(folder.Path("shut")).constData(), 0555) == 0);
    } else {
      // With a plain file in the folder's place, a path that leads through it fails as "Not a
      // directory".
      QVERIFY(QDir().rmdir(folder.Path("shut")));
      QFile file(folder.Path("shut"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const PictureText map = TestMap(kCode);
    PictureFrame shown = map.frame;
    shown.width = 320, shown.height = 240;
    VideoDialog dialog(map, map.frame, shown, BuiltinPalette(), TestPrompts());
    VideoChoices choices;
    choices.width = 64;
    choices.height = 48;
    choices.seconds = 0.5;
    choices.fps = 8;
    dialog.SetChoices(choices);
    dialog.SetPath(folder.Path("shut/video.mp4"));
    QSignalSpy ended(&dialog, &VideoDialog::VideoEnded);
    dialog.Start();
    // wait() sees a signal that comes after it is called; the count covers an end already
    // announced inside Start().
    QVERIFY(ended.wait(kLongWait) || ended.count() == 1);
    QCOMPARE(ended.first().at(0).toBool(), false);
    // No frames kept is what sets a failure apart from a cancelled video, which is not whole
    // either.
    QCOMPARE(ended.first().at(1).toLongLong(), 0);
    const QString outcome = dialog.Outcome();
    QVERIFY2(outcome.startsWith(QStringLiteral("Could not make ")) &&
                 outcome.contains("nothing was written") &&
                 outcome.contains(readOnly ? "Permission denied" : "Not a directory"),
             qPrintable(outcome));
    if (readOnly)
      QCOMPARE(QDir(folder.Path("shut")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(Files(), QStringList{"shut"});
    if (readOnly) chmod(QFile::encodeName(folder.Path("shut")).constData(), 0755);
  }
};

}  // namespace

// The .moc file is included after this because a class with Q_OBJECT defined in a .cc file needs
// its generated code in the same file.
DROVIK_GUI_TEST_MAIN(VideoDialogTest)
#include "video_dialog_test.moc"
