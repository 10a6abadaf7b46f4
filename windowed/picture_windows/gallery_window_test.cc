// The gallery as the user sees it: whole thumbnails from its first paint,
// one per picture with its file name and exact code, broken files shown as
// unreadable and never with another file's pixels, an empty folder said so, a picture the engine finishes
// while it is open joining at the top, a large folder filling in, and the
// thumbnails kept in the cache it is handed for the next gallery. Clicks land
// on the picture aimed at while pictures arrive; the Picture menu (and a
// thumbnail's context menu) copies, shows, trashes and stars; F5 refreshes;
// the Help menu shows the manual and About; the choices and the stars are
// kept; the window opens inside the screen.
#include "windowed/picture_windows/gallery_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <cmath>
#include <thread>

#include "engine/finds/hooks.h"
#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_names.h"
#include "engine/picture/picture_score.h"
#include "windowed/app/windowed_app.h"
#include "windowed/form/about_dialog.h"
#include "windowed/parameters/app_settings.h"
#include "windowed/picture_windows/favourite_stars.h"
#include "windowed/picture_windows/thumbnail_cache.h"
#include "windowed/run/generation.h"
#include "windowed/test_support/bitmap_fixtures.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/widgets/prompts.h"

namespace {

constexpr int kLongWait = 120000;

QString CaptionOf(const GalleryWindow& gallery, const QString& path) {
  for (int row = 0; row < gallery.Count(); ++row)
    if (gallery.Path(row) == path) return gallery.Caption(row);
  return QStringLiteral("(not listed)");
}

bool AllRead(const GalleryWindow& gallery, int count) {
  return gallery.Count() == count && gallery.Pending() == 0;
}

/// Whether picture appears whole, pixel for pixel, somewhere in shot.
bool ShowsWhole(const QImage& shot, const QImage& picture) {
  const QImage wanted = picture.convertToFormat(QImage::Format_RGB32);
  const QImage seen = shot.convertToFormat(QImage::Format_RGB32);
  for (int top = 0; top + wanted.height() <= seen.height(); ++top) {
    for (int left = 0; left + wanted.width() <= seen.width(); ++left) {
      bool same = true;
      for (int y = 0; y < wanted.height() && same; ++y)
        for (int x = 0; x < wanted.width() && same; ++x)
          same = seen.pixel(left + x, top + y) == wanted.pixel(x, y);
      if (same) return true;
    }
  }
  return false;
}

/// An environment variable set for a test's life, and put back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QString& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, QFile::encodeName(value));
  }
  ~ScopedVariable() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

/// Takes the URLs the desktop is asked to open, in place of the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  explicit UrlCatcher(const QString& scheme) : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme_, this, "Open");
  }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }

 private:
  QString scheme_;
};

/// The row shown of path; -1 when it is not shown.
int RowOf(const GalleryWindow& gallery, const QString& path) {
  for (int row = 0; row < gallery.Count(); ++row)
    if (gallery.Path(row) == path) return row;
  return -1;
}

/// The action of window named name (its object name).
QAction* ActionNamed(const QWidget& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

class GalleryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CancelPendingActions(); }

  void EachPictureShowsItsExactCodeAndBrokenOnesAreUnreadable() {
    TestFolder folder;
    // "FGFGMMMMMMMM" is named "EFEFMMMMMMMM.PNG": the caption gives the
    // letters that render it again, not the name's.
    const QString exact = RenderSmallPicture("FGFGMMMMMMMM", true);
    const QString plain = RenderSmallPicture("UIESNULXLARA", true);
    const QString bitmap = RenderSmallPicture("PILLSOYJAJTB", false);
    QFile::copy(plain, folder.Path("broken.png"));
    QFile::resize(folder.Path("broken.png"), 100);
    QFile::copy(bitmap, folder.Path("ABCDEFGHIJKL.BMP"));
    QFile::resize(folder.Path("ABCDEFGHIJKL.BMP"), 300);
    QFile text(folder.Path("garbage.jpg"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();

    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 6), kLongWait);
    QVERIFY(QFileInfo(exact).fileName().startsWith("EFEF"));
    QCOMPARE(CaptionOf(gallery, exact), QStringLiteral("EFEFMMMMMMMM.PNG\nFGFGMMMMMMMM\n40 x 30"));
    QCOMPARE(CaptionOf(gallery, plain), QStringLiteral("UIESNULXLARA\n40 x 30"));
    QCOMPARE(CaptionOf(gallery, bitmap), QStringLiteral("PILLSOYJAJTB (name)\n40 x 30, view assumed"));
    for (const char* broken : {"broken.png", "ABCDEFGHIJKL.BMP", "garbage.jpg"}) {
      QVERIFY2(
          CaptionOf(gallery, folder.Path(broken)).startsWith(QStringLiteral("%1\nunreadable\n").arg(broken)),
          broken);
    }
    // A broken picture opens as unreadable, too.
    ViewerWindow* viewer = nullptr;
    for (int row = 0; row < gallery.Count(); ++row)
      if (gallery.Path(row) == folder.Path("broken.png")) viewer = gallery.OpenViewer(row);
    QVERIFY(viewer != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(viewer->Info().kind, PictureInfo::Kind::kUnreadable, kLongWait);
  }

  void PictureFinishedWhileOpenJoinsAtTheTop() {
    TestFolder folder;
    const QString first = RenderSmallPicture("UIESNULXLARA", true);
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    // The top of the newest first order; by score, each would go where its
    // score puts it.
    gallery.SetOrder(GalleryOrder::kNewest);
    gallery.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    // Written on another thread, as a run does, and told through the hook
    // drovik installs: the gallery does not look at the folder again.
    PictureOrigin origin;
    // The gallery hears of them as the main dialog's gallery does.
    QObject::connect(&TestRuns(), &Generation::PictureWritten, &gallery, &GalleryWindow::PictureWritten);
    const EngineHooks hooks = TestRuns().Hooks();
    origin.written = hooks.PictureWritten;
    QString second;
    std::thread engine([&] { second = RenderSmallPicture("PILLSOYJAJTB", true, origin); });
    engine.join();
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 2), kLongWait);
    QCOMPARE(gallery.Path(0), second);
    QCOMPARE(gallery.Caption(0), QStringLiteral("PILLSOYJAJTB\n40 x 30"));
    QCOMPARE(gallery.Path(1), first);
    // A picture of another folder is not this gallery's: notices come in
    // order, so once the next one here is shown, that one was passed over.
    QTemporaryDir elsewhere;
    hooks.PictureWritten(QFile::encodeName(elsewhere.filePath("x.png")).constData(), {});
    const QString third = RenderSmallPicture("FGFGMMMMMMMM", true, origin);
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 3), kLongWait);
    QCOMPARE(gallery.Path(0), third);
    // A bitmap written during the run shows the very map it was told, not
    // the rounded code of its name (EFEFMMMMMMMM).
    const QString bitmap = RenderSmallPicture("FGFGMMMMMMMM", false, origin);
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 4), kLongWait);
    QCOMPARE(gallery.Path(0), bitmap);
    QCOMPARE(gallery.Caption(0), QStringLiteral("EFEFMMMMMMMM.BMP\nFGFGMMMMMMMM\n40 x 30"));
    // And so does its viewer.
    ViewerWindow* viewer = gallery.OpenViewer(0);
    QTRY_COMPARE_WITH_TIMEOUT(viewer->Info().kind, PictureInfo::Kind::kMap, kLongWait);
    QCOMPARE(viewer->Info().code, std::string("FGFGMMMMMMMM"));
    QVERIFY(!viewer->Info().codeFromName);
  }

  void AGalleryFindsTheThumbnailsKeptInItsCache_data() {
    QTest::addColumn<QString>("cache");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the first gallery's") << "first" << true;
    QTest::newRow("another") << "other" << false;
    QTest::newRow("none") << "none" << false;
  }

  void AGalleryFindsTheThumbnailsKeptInItsCache() {
    QFETCH(QString, cache);
    QFETCH(bool, kept);
    TestFolder folder;
    const QString picture = RenderSmallPicture("UIESNULXLARA", true);
    ThumbnailCache first, other;
    {
      GalleryWindow gallery(QDir::currentPath(), PictureWindowParts{TestPrompts(), nullptr, &first});
      QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    }
    // Only a thumbnail made before shows the file sound now.
    QVERIFY(SpoilKeepingSizeAndTime(picture));
    ThumbnailCache* const handed = cache == "first" ? &first : cache == "other" ? &other : nullptr;
    GalleryWindow gallery(QDir::currentPath(), PictureWindowParts{TestPrompts(), nullptr, handed});
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    if (kept) {
      QCOMPARE(gallery.Caption(0), QStringLiteral("UIESNULXLARA\n40 x 30"));
    } else {
      QVERIFY2(gallery.Caption(0).startsWith("UIESNULXLARA.PNG\nunreadable\n"),
               qPrintable(gallery.Caption(0)));
    }
  }

  void LargeFolderListsAtOnceAndFillsIn() {
    TestFolder folder;
    const QString picture = RenderSmallPicture("UIESNULXLARA", true);
    constexpr int kPictures = 2000;
    for (int i = 1; i < kPictures; ++i)
      QFile::copy(picture, folder.Path(QStringLiteral("copy%1.png").arg(i)));
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    // Nothing is read on this thread: the window is there before the files.
    QCOMPARE(gallery.Count(), 0);
    gallery.show();
    QSignalSpy listed(&gallery, &GalleryWindow::Listed);
    QVERIFY(listed.wait(kLongWait));
    QCOMPARE(gallery.Count(), kPictures);
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, kPictures), kLongWait);
    for (int row = 0; row < kPictures; row += 199)
      QVERIFY2(gallery.Caption(row).endsWith("UIESNULXLARA\n40 x 30"), qPrintable(gallery.Caption(row)));
  }

  void AnotherFolderIsListedBeforeTheFirstOnesThumbnailsAreAllMade() {
    TestFolder folder;
    const QString picture = RenderSmallPicture("UIESNULXLARA", true);
    constexpr int kPictures = 1000;
    QDir(QDir::currentPath()).mkdir("many");
    for (int i = 0; i < kPictures; ++i)
      QFile::copy(picture, folder.Path(QStringLiteral("many/copy%1.png").arg(i)));
    GalleryWindow gallery(folder.Path("many"), TestPictureParts());
    int firstMade = 0;  // thumbnails of the first folder shown
    connect(&gallery, &GalleryWindow::ThumbnailShown, this, [&](const QString& path) {
      if (path.contains("/many/")) ++firstMade;
    });
    // As soon as the first folder is listed (its thumbnails all asked for),
    // the other one is opened.
    bool switched = false;
    connect(&gallery, &GalleryWindow::Listed, this, [&] {
      if (switched) return;
      switched = true;
      QCOMPARE(gallery.Count(), kPictures);
      gallery.OpenFolder(QDir::currentPath());
    });
    QSignalSpy listed(&gallery, &GalleryWindow::Listed);
    QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 2, kLongWait);
    QCOMPARE(gallery.Count(), 1);
    QVERIFY2(firstMade < kPictures, qPrintable(QString::number(firstMade)));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    QCOMPARE(gallery.Path(0), picture);
    // Refresh lists the folder again; thumbnails of the folder left are not
    // shown here.
    const int madeWhenLeft = firstMade;
    gallery.OpenFolder(QDir::currentPath());
    QVERIFY(listed.wait(kLongWait));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    QCOMPARE(firstMade, madeWhenLeft);
  }

  void TheFirstPaintShowsWholeThumbnailsWithTheirLabels() {
    TestFolder folder;
    const QStringList pictures = {RenderSmallPicture("UIESNULXLARA", true),
                                  RenderSmallPicture("PILLSOYJAJTB", true),
                                  RenderSmallPicture("FGFGMMMMMMMM", true)};
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 3), kLongWait);
    auto* list = gallery.findChild<QListView*>();
    QVERIFY(list != nullptr);
    // Drawn as the window stands: no resize in between.
    const QImage shot = list->viewport()->grab().toImage();
    const int lineHeight = list->fontMetrics().lineSpacing();
    for (int row = 0; row < gallery.Count(); ++row) {
      const QImage picture(gallery.Path(row));
      QVERIFY2(ShowsWhole(shot, picture), qPrintable(gallery.Path(row)));
      // And room below it for the label's lines.
      const QRect cell = list->visualRect(list->model()->index(row, 0));
      const int lines = static_cast<int>(gallery.Caption(row).count('\n')) + 1;
      QVERIFY2(cell.height() >= picture.height() + lines * lineHeight,
               qPrintable(QStringLiteral("%1 x %2").arg(cell.width()).arg(cell.height())));
    }
  }

  void AThumbnailShowsItsOwnFilesPixelsOrNone() {
    TestFolder folder;
    const IndexRows stripes =
        FixtureRows(40, 30, [](int x, int y) { return static_cast<uint8_t>(x / 10 * 60 + y); });
    const std::string plain =
        EightBitBitmap(FixtureRows(40, 30, [](int, int) { return uint8_t{255}; }), false);
    const std::string endAtOnce("\0\1", 2);
    struct Case {
      const char* name;
      std::string bytes;
      IndexRows shown;      ///< the thumbnail's pixels; none: unreadable
      const char* problem;  ///< the start of why not
    };
    // Read in this order (newest first): each after a white picture of
    // the same size.
    const Case cases[] = {
        {"white.bmp", plain, FixtureRows(40, 30, [](int, int) { return uint8_t{255}; }), ""},
        {"cut.bmp", plain.substr(0, plain.size() / 2), {}, "is cut off"},
        {"white2.bmp", plain, FixtureRows(40, 30, [](int, int) { return uint8_t{255}; }), ""},
        {"compressed.bmp", EightBitBitmap(stripes, true), stripes, ""},
        {"white3.bmp", plain, FixtureRows(40, 30, [](int, int) { return uint8_t{255}; }), ""},
        {"ended.bmp", EightBitBitmap(stripes, true, &endAtOnce),
         FixtureRows(40, 30, [](int, int) { return uint8_t{0}; }), ""},
        {"white4.bmp", plain, FixtureRows(40, 30, [](int, int) { return uint8_t{255}; }), ""},
        {"cutcompressed.bmp", EightBitBitmap(stripes, true).substr(0, 1200), {}, "is cut off"},
        {"bitmap.png", EightBitBitmap(stripes, false), stripes, ""},  // named like another format
        {"text.png", "not a picture at all", {}, "Unsupported image format"},
    };
    const QDateTime now = QDateTime::currentDateTime();
    int age = 0;
    for (const Case& c : cases) {
      QFile file(folder.Path(c.name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
      QVERIFY(file.setFileTime(now.addSecs(-10 * age++), QFileDevice::FileModificationTime));
    }
    CapturedStandardError standardError;
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, static_cast<int>(std::size(cases))), kLongWait);
    auto* list = gallery.findChild<QListView*>();
    for (const Case& c : cases) {
      int row = 0;
      while (row < gallery.Count() && gallery.Path(row) != folder.Path(c.name)) ++row;
      QVERIFY2(row < gallery.Count(), c.name);
      const QImage shown =
          list->model()->data(list->model()->index(row, 0), Qt::DecorationRole).value<QPixmap>().toImage();
      if (c.shown.empty()) {
        QVERIFY2(gallery.Caption(row).startsWith(QStringLiteral("%1\nunreadable\n%2").arg(c.name, c.problem)),
                 qPrintable(gallery.Caption(row)));
        continue;
      }
      // Every decoration is the thumbnail's square, the picture at its foot.
      QCOMPARE(shown.size(), QSize(kThumbnailEdge, kThumbnailEdge));
      const QPoint corner((kThumbnailEdge - 40) / 2, kThumbnailEdge - 30);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
          QVERIFY2(shown.pixel(corner + QPoint(x, y)) ==
                       FixtureColour(c.shown[static_cast<size_t>(y)][static_cast<size_t>(x)]),
                   qPrintable(QStringLiteral("%1 at %2, %3").arg(c.name).arg(x).arg(y)));
    }
    // A file that is no PNG is never handed to the PNG decoder, whose
    // library would say so on standard error.
    QVERIFY2(!standardError.Text().contains("libpng"), qPrintable(standardError.Text()));
  }

  void LabelsNameTheFileAndAreCutWithAnEllipsisTheTooltipCompletes() {
    TestFolder folder;
    const QString exact = RenderSmallPicture("FGFGMMMMMMMM", true);  // named EFEFMMMMMMMM.PNG
    const QString longName =
        folder.Path("a picture whose name is far too long for the width of its label.png");
    QVERIFY(QFile::copy(RenderSmallPicture("UIESNULXLARA", true), longName));
    const QString broken = folder.Path("broken.png");
    QVERIFY(QFile::copy(longName, broken));
    QVERIFY(QFile::resize(broken, 100));
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 4), kLongWait);
    const QAbstractItemModel* model = gallery.findChild<QListView*>()->model();
    const auto shown = [&](const QString& path, int role) {
      for (int row = 0; row < gallery.Count(); ++row)
        if (gallery.Path(row) == path) return model->data(model->index(row, 0), role).toString();
      return QStringLiteral("(not listed)");
    };
    // The file name first, where the exact code is not the name.
    // Then its score.
    QVERIFY2(shown(exact, Qt::DisplayRole)
                 .startsWith(QStringLiteral("EFEFMMMMMMMM.PNG\nFGFGMMMMMMMM\n40 x 30\nScore ")),
             qPrintable(shown(exact, Qt::DisplayRole)));
    QVERIFY(shown(exact, Qt::ToolTipRole).startsWith(CaptionOf(gallery, exact)));
    // Cut, with an ellipsis; the tooltip has the whole caption, and the
    // path.
    const QStringList lines = shown(longName, Qt::DisplayRole).split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].endsWith(QChar(0x2026)), qPrintable(lines[0]));
    QVERIFY2(QFileInfo(longName).fileName().startsWith(lines[0].chopped(1)), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("UIESNULXLARA"));
    const QString tip = shown(longName, Qt::ToolTipRole);
    QVERIFY2(tip.startsWith(CaptionOf(gallery, longName) + "\n"), qPrintable(tip));
    QVERIFY2(CaptionOf(gallery, longName).startsWith(QFileInfo(longName).fileName() + "\n"), qPrintable(tip));
    QVERIFY2(tip.endsWith(QDir::toNativeSeparators(longName)), qPrintable(tip));
    // An unreadable picture shows its name.
    QVERIFY2(shown(broken, Qt::DisplayRole).startsWith("broken.png\nunreadable\n"),
             qPrintable(shown(broken, Qt::DisplayRole)));
  }

  void AnEmptyFolderIsSaidSoInTheGallery_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("said");
    QTest::newRow("empty") << true << "No pictures in %1";
    QTest::newRow("missing") << false << "The folder %1 does not exist.";
  }

  void AnEmptyFolderIsSaidSoInTheGallery() {
    QFETCH(bool, exists);
    QFETCH(QString, said);
    TestFolder folder;
    QFile text(folder.Path("notes.txt"));  // no picture
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    const QString path = exists ? QDir::currentPath() : folder.Path("nonexistent");
    GalleryWindow gallery(path, TestPictureParts());
    gallery.show();
    QSignalSpy listed(&gallery, &GalleryWindow::Listed);
    QVERIFY(listed.wait(kLongWait));
    QCOMPARE(gallery.Count(), 0);
    const auto* message = gallery.findChild<QLabel*>("emptyFolder");
    QVERIFY(message != nullptr);
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), said.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(gallery.statusBar()->currentMessage(), message->text());
    // A picture that joins shows the list again.
    if (!exists) return;
    connect(&TestRuns(), &Generation::PictureWritten, &gallery, &GalleryWindow::PictureWritten);
    PictureOrigin origin;
    origin.written = TestRuns().Hooks().PictureWritten;
    RenderSmallPicture("UIESNULXLARA", true, origin);
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    QVERIFY(!message->isVisible());
    QVERIFY(gallery.findChild<QListView*>()->isVisible());
  }

  void ClicksLandOnThePictureAimedAtWhilePicturesArrive() {
    TestFolder folder;
    const QString source = RenderSmallPicture("UIESNULXLARA", true);
    for (int i = 1; i < 6; ++i)
      QVERIFY(QFile::copy(source, folder.Path(QStringLiteral("listed%1.png").arg(i))));
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.SetOrder(GalleryOrder::kNewest);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 6), kLongWait);
    QListView* list = gallery.List();
    QWidget* viewport = list->viewport();
    const QString aimed = gallery.Path(2);
    const QPoint at = list->visualRect(list->model()->index(2, 0)).center();
    // A run finishing pictures many times a second, each told as a run
    // tells it, while the user aims at a thumbnail and clicks.
    QStringList written;
    const auto arrive = [&] {
      const QString path = folder.Path(QStringLiteral("new%1.png").arg(written.size()));
      QVERIFY(QFile::copy(source, path));
      gallery.PictureWritten(path);
      written << path;
    };
    QTest::mouseMove(viewport, at);
    QTRY_VERIFY(viewport->underMouse());
    arrive();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    arrive();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QCOMPARE(gallery.CurrentPath(), aimed);
    // Nothing moved: they wait, and the status bar says so.
    QCOMPARE(gallery.Count(), 6);
    QCOMPARE(gallery.Path(2), aimed);
    QCOMPARE(gallery.Held(), 2);
    QVERIFY2(gallery.statusBar()->currentMessage().contains("2 new"),
             qPrintable(gallery.statusBar()->currentMessage()));
    // A double click with pictures arriving between its presses opens the
    // picture aimed at.
    arrive();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    arrive();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    const QList<ViewerWindow*> viewers = gallery.findChildren<ViewerWindow*>();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers.first()->windowTitle(), QFileInfo(aimed).fileName() + " - Drovik");
    viewers.first()->close();
    // The pointer leaves: they join at the top, the last told first, and
    // the selection stays on its picture.
    QTest::mouseMove(gallery.statusBar(), gallery.statusBar()->rect().center());
    QTRY_COMPARE(gallery.Count(), 6 + static_cast<int>(written.size()));
    QCOMPARE(gallery.Held(), 0);
    for (int i = 0; i < written.size(); ++i) QCOMPARE(gallery.Path(i), written[written.size() - 1 - i]);
    QCOMPARE(gallery.CurrentPath(), aimed);
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 6 + static_cast<int>(written.size())), kLongWait);
    // With the pointer elsewhere a picture joins at once.
    arrive();
    QCOMPARE(gallery.Path(0), written.last());
    QCOMPARE(gallery.CurrentPath(), aimed);
  }

  void RefreshKeepsTheSelectionOnItsPicture() {
    TestFolder folder;
    const QString first = RenderSmallPicture("UIESNULXLARA", true);
    const QString second = RenderSmallPicture("PILLSOYJAJTB", true);
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.SetOrder(GalleryOrder::kName);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowActive(&gallery));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 2), kLongWait);
    gallery.Select(second);
    QCOMPARE(gallery.CurrentPath(), second);
    // A picture is added behind the gallery's back; F5 lists it.
    QVERIFY(QFile::copy(first, folder.Path("AAAA.png")));
    QSignalSpy listed(&gallery, &GalleryWindow::Listed);
    QCOMPARE(ActionNamed(gallery, "refresh")->shortcut(), QKeySequence(Qt::Key_F5));
    QTest::keyClick(&gallery, Qt::Key_F5);
    QVERIFY(listed.wait(kLongWait));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 3), kLongWait);
    QCOMPARE(gallery.CurrentPath(), second);
  }

  void ThePictureMenuCopiesShowsTrashesAndStarsTheSelectedPicture() {
    TestFolder folder;
    QTemporaryDir data;
    const ScopedVariable dataHome("XDG_DATA_HOME", data.path());
    const QString png = RenderSmallPicture("FGFGMMMMMMMM", true);  // named EFEFMMMMMMMM.PNG
    const QString photo = folder.Path("photo.png");
    QImage plain(30, 20, QImage::Format_RGB32);
    plain.fill(Qt::darkGreen);
    QVERIFY(plain.save(photo));
    FavouriteStars stars(folder.Path("favourites.tsv").toStdString());
    PictureWindowParts parts = TestPictureParts();
    parts.favourites = &stars;
    GalleryWindow gallery(QDir::currentPath(), parts);
    gallery.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 2), kLongWait);
    QMenu* menu = gallery.PictureMenu();
    QVERIFY(gallery.menuBar()->actions().contains(menu->menuAction()));

    // Copy Code (Ctrl+C in the thumbnails) gives the exact letters, Copy
    // Command the line that renders the picture again to the pixel.
    gallery.Select(png);
    emit menu->aboutToShow();
    QVERIFY(ActionNamed(gallery, "copyCode")->isEnabled());
    QVERIFY(QTest::qWaitForWindowActive(&gallery));
    QApplication::clipboard()->clear();
    QTest::keyClick(gallery.List(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("FGFGMMMMMMMM"));
    ActionNamed(gallery, "copyCommand")->trigger();
    const QString command = QApplication::clipboard()->text();
    QVERIFY2(command.startsWith("ombrith --png /FFGFGMMMMMMMM /B"), qPrintable(command));
    QStringList arguments = QProcess::splitCommand(command);
    QCOMPARE(arguments.takeFirst(), QStringLiteral("ombrith"));
    QTemporaryDir elsewhere;
    QProcess ombrith;
    ombrith.setWorkingDirectory(elsewhere.path());
    ombrith.start(QStringLiteral(OMBRITH_PATH), arguments);
    QVERIFY(ombrith.waitForFinished(kLongWait));
    QCOMPARE(ombrith.exitCode(), 0);
    const QImage again(QDir(elsewhere.path()).filePath(QFileInfo(png).fileName()));
    QVERIFY(!again.isNull());
    QCOMPARE(again.convertToFormat(QImage::Format_RGB32), QImage(png).convertToFormat(QImage::Format_RGB32));

    // A picture that names no map has neither.
    gallery.Select(photo);
    emit menu->aboutToShow();
    QVERIFY(!ActionNamed(gallery, "copyCode")->isEnabled());
    QVERIFY(!ActionNamed(gallery, "copyCommand")->isEnabled());
    QVERIFY(!gallery.CopyCommand(photo));
    QCOMPARE(QApplication::clipboard()->text(), command);

    // Show in Folder asks the desktop to open the picture's folder.
    {
      UrlCatcher desktop(QStringLiteral("file"));
      ActionNamed(gallery, "showInFolder")->trigger();
      QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(QDir::currentPath())});
    }

    // Star, from the menu, as from the context menu.
    gallery.Select(png);
    ActionNamed(gallery, "starPicture")->trigger();
    QVERIFY(stars.Has(png));
    QVERIFY(gallery.IsStarred(RowOf(gallery, png)));

    // Move to Trash: into the desktop's trash, out of the gallery.
    gallery.Select(photo);
    QTest::keyClick(gallery.List(), Qt::Key_Delete);
    QVERIFY(!QFile::exists(photo));
    QVERIFY(QFile::exists(QDir(data.path()).filePath("Trash/files/photo.png")));
    QCOMPARE(gallery.Count(), 1);
    QCOMPARE(gallery.Path(0), png);
    // A file that is gone cannot be: said, and nothing changes.
    QVERIFY(!gallery.MoveToTrash(photo));
    QVERIFY2(gallery.statusBar()->currentMessage().contains("Could not move photo.png"),
             qPrintable(gallery.statusBar()->currentMessage()));
  }

  void AThumbnailsContextMenuIsThePictureMenuForIt() {
    TestFolder folder;
    const QString first = RenderSmallPicture("UIESNULXLARA", true);
    const QString second = RenderSmallPicture("PILLSOYJAJTB", true);
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.SetOrder(GalleryOrder::kName);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 2), kLongWait);
    gallery.Select(first);
    QListView* list = gallery.List();
    const QPoint at = list->visualRect(list->model()->index(RowOf(gallery, second), 0)).center();
    QStringList entries;
    When([&] { return gallery.PictureMenu()->isVisible(); },
         [&] {
           for (const QAction* action : gallery.PictureMenu()->actions())
             if (!action->isSeparator()) entries << action->text();
           gallery.PictureMenu()->close();
         });
    emit list->customContextMenuRequested(at);
    QCOMPARE(entries, (QStringList{"&Open", "S&tar", "&Neighbours", "&Copy Code", "Copy Co&mmand",
                                   "Show in &Folder", "Move to T&rash"}));
    QCOMPARE(gallery.CurrentPath(), second);
  }

  void TheHelpMenuShowsTheManualAndTheAboutBox() {
    TestFolder folder;
    RenderSmallPicture("UIESNULXLARA", true);
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QVERIFY(QTest::qWaitForWindowActive(&gallery));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    ViewerWindow* viewer = gallery.OpenViewer(0);
    for (QMainWindow* window : {static_cast<QMainWindow*>(&gallery), static_cast<QMainWindow*>(viewer)}) {
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window));
      QAction* manual = ActionNamed(*window, "helpManual");
      QVERIFY(manual != nullptr);
      QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
      QTest::keyClick(window, Qt::Key_F1);
      const QList<QTextBrowser*> shown = window->findChildren<QTextBrowser*>("manual");
      QCOMPARE(shown.size(), 1);
      QCOMPARE(shown.first()->windowTitle(), QStringLiteral("Drovik Manual"));
      QVERIFY(shown.first()->isVisible());
      const QString text = shown.first()->toPlainText();
      QVERIFY2(text.contains("SYNOPSIS") && text.contains("drovik --gallery") && !text.contains(".TP"),
               qPrintable(text.left(400)));
      shown.first()->close();
      // About: the program's About box, over the window.
      QString about;
      When([] { return qobject_cast<AboutDialog*>(QApplication::activeModalWidget()) != nullptr; },
           [&] {
             auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
             about = box->versionText;
             QCOMPARE(box->parentWidget(), window);
             box->accept();
           });
      ActionNamed(*window, "helpAbout")->trigger();
      QCOMPARE(about, MessageCaption());
    }
  }

  void EachMnemonicOfTheMenuBarAndToolBarIsTakenOnce() {
    TestFolder folder;
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    QStringList texts;
    for (const QAction* menu : gallery.menuBar()->actions()) texts << menu->text();
    for (const QLabel* label : gallery.findChildren<QLabel*>())
      if (label->buddy() != nullptr) texts << label->text();
    for (const QCheckBox* box : gallery.findChildren<QCheckBox*>()) texts << box->text();
    QSet<QChar> taken;
    for (const QString& text : texts) {
      const qsizetype amp = text.indexOf('&');
      QVERIFY2(amp >= 0, qPrintable(text));
      const QChar key = text.at(amp + 1).toLower();
      QVERIFY2(!taken.contains(key),
               qPrintable(QStringLiteral("Alt+%1 twice: %2").arg(key).arg(texts.join(", "))));
      taken.insert(key);
    }
    QVERIFY(texts.size() >= 7);
  }

  void TheChoicesAreKeptForTheNextSession() {
    TestFolder folder;
    RenderSmallPicture("UIESNULXLARA", true);
    PictureWindowParts parts = TestPictureParts();
    parts.settingsPath = folder.Path("config/drovik/drovik.conf").toStdString();
    {
      GalleryWindow gallery(QDir::currentPath(), parts);
      QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
      // Until the user chooses, nothing is kept.
      QVERIFY(!QFile::exists(QString::fromStdString(parts.settingsPath)));
      gallery.OrderBox()->setCurrentIndex(2);
      emit gallery.OrderBox()->activated(2);
      gallery.HideBelowSlider()->setValue(42);
      gallery.FavouritesOnlyBox()->setChecked(true);
    }
    const AppSettings kept = AppSettings::Read(parts.settingsPath);
    QCOMPARE(kept.Value("gallery.order"), std::optional<std::string>("name"));
    QCOMPARE(kept.Value("gallery.hide_below"), std::optional<std::string>("42"));
    QCOMPARE(kept.Value("gallery.favourites_only"), std::optional<std::string>("1"));
    GalleryWindow next(QDir::currentPath(), parts);
    QCOMPARE(next.Order(), GalleryOrder::kName);
    QCOMPARE(next.OrderBox()->currentText(), QStringLiteral("Name"));
    QCOMPARE(next.HideBelowSlider()->value(), 42);
    QVERIFY(next.FavouritesOnlyBox()->isChecked());
    // Scores read do not take a chosen order away.
    QTRY_VERIFY_WITH_TIMEOUT(next.Pending() == 0, kLongWait);
    QCOMPARE(next.Order(), GalleryOrder::kName);
    // Values this program did not write are passed over.
    QVERIFY(
        StoreAppSettings(parts.settingsPath, {{"gallery.order", "sideways"}, {"gallery.hide_below", "101"}}));
    GalleryWindow odd(QDir::currentPath(), parts);
    QCOMPARE(odd.Order(), GalleryOrder::kNewest);
    QCOMPARE(odd.HideBelowSlider()->value(), 0);
  }

  void StarsAreSharedAndAViewersStarKeepsTheViewItShows() {
    TestFolder folder;
    const QString png = RenderSmallPicture("UIESNULXLARA", true);
    FavouriteStars stars(folder.Path("favourites.tsv").toStdString());
    PictureWindowParts parts = TestPictureParts();
    parts.favourites = &stars;
    GalleryWindow gallery(QDir::currentPath(), parts), other(QDir::currentPath(), parts);
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1) && AllRead(other, 1), kLongWait);
    ViewerWindow* viewer = gallery.OpenViewer(0);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->Shown() != nullptr, kLongWait);
    viewer->ZoomAt(QPointF(10, 10), kWheelZoom * kWheelZoom);
    const PictureFrame zoomed = viewer->Frame();
    viewer->findChild<QAction*>("starPicture")->trigger();
    QVERIFY(stars.Has(png));
    QVERIFY(other.IsStarred(0));
    QVERIFY2(other.Label(0).contains(QChar(0x2605)), qPrintable(other.Label(0)));
    // The view recorded is the one shown, not the file's.
    PictureText shown = ReadPictureInfo(png.toStdString(), nullptr).text;
    const PictureFrame own = shown.frame;
    shown.frame = zoomed;
    std::string view;
    for (const TextChunk& chunk : PictureChunks(shown))
      if (chunk.first == kViewKey) view = chunk.second;
    QVERIFY(zoomed.left != own.left);
    QCOMPARE(QString::fromStdString(FavouriteLine(stars.File().All().at(0))),
             QStringLiteral("UIESNULXLARA\t%1\t%2").arg(QString::fromStdString(view), png));
    // Unstarred in the other gallery: the viewer's Star follows.
    QVERIFY(other.SetStarred(0, false));
    QVERIFY(!viewer->findChild<QAction*>("starPicture")->isChecked());
    QVERIFY(!gallery.IsStarred(0));
  }

  void WindowsOpenInsideTheScreen() {
    TestFolder folder;
    RenderSmallPicture("UIESNULXLARA", true);
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 1), kLongWait);
    ViewerWindow* viewer = gallery.OpenViewer(0);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    ActionNamed(gallery, "helpManual")->trigger();
    QWidget* manual = gallery.findChild<QTextBrowser*>("manual");
    QVERIFY(manual != nullptr);
    QWidget* neighbours = gallery.OpenNeighbours(gallery.Path(0));
    QVERIFY(neighbours != nullptr);
    for (const QWidget* window :
         {static_cast<QWidget*>(&gallery), static_cast<QWidget*>(viewer), manual, neighbours}) {
      const QRect area = window->screen()->availableGeometry();
      QVERIFY2(area.contains(window->frameGeometry()),
               qPrintable(QStringLiteral("%1: %2,%3 %4 x %5 in %6 x %7")
                              .arg(window->windowTitle())
                              .arg(window->frameGeometry().x())
                              .arg(window->frameGeometry().y())
                              .arg(window->frameGeometry().width())
                              .arg(window->frameGeometry().height())
                              .arg(area.width())
                              .arg(area.height())));
    }
  }

  void PicturesAreRankedByScoreHiddenBelowTheFloorAndStarred() {
    TestFolder folder;
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto restore = qScopeGuard([&] {
      if (oldData.isEmpty()) qunsetenv("XDG_DATA_HOME");
      else qputenv("XDG_DATA_HOME", oldData);
    });
    QStringList pngs;
    for (const char* code : {"UIESNULXLARA", "PILLSOYJAJTB", "FGFGMMMMMMMM", "MMMMMMMMMMMM"})
      pngs << RenderSmallPicture(code, true);
    const QString bitmap = RenderSmallPicture("AMTMNQXUPFXD", false);  // no score
    // The scores, read apart from the gallery.
    QHash<QString, double> scores;
    for (const QString& png : pngs) {
      const PictureInfo info = ReadPictureInfo(png.toStdString(), nullptr);
      QVERIFY2(info.text.score.has_value(), qPrintable(png));
      scores[png] = *info.text.score;
    }

    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(gallery, 5), kLongWait);
    // By score, as there are scores: highest first, the bitmap last.
    QCOMPARE(gallery.Order(), GalleryOrder::kScore);
    QCOMPARE(gallery.OrderBox()->currentText(), QStringLiteral("Score"));
    QCOMPARE(gallery.Path(4), bitmap);
    for (int row = 0; row < 4; ++row) {
      const QString path = gallery.Path(row);
      QVERIFY2(
          gallery.Label(row).endsWith("\nScore " + QString::fromStdString(ScoreText(scores.value(path)))),
          qPrintable(gallery.Label(row)));
      if (row > 0) QVERIFY(scores.value(gallery.Path(row - 1)) >= scores.value(path));
    }
    QVERIFY(!gallery.Label(4).contains("Score"));
    // By name, when chosen.
    gallery.OrderBox()->setCurrentIndex(2);
    emit gallery.OrderBox()->activated(2);
    QCOMPARE(gallery.Order(), GalleryOrder::kName);
    for (int row = 1; row < gallery.Count(); ++row)
      QVERIFY(QFileInfo(gallery.Path(row - 1)).fileName() < QFileInfo(gallery.Path(row)).fileName());
    gallery.SetOrder(GalleryOrder::kScore);

    // The floor above the lowest score hides it, not the bitmap.
    std::vector<double> sorted(scores.begin(), scores.end());
    std::sort(sorted.begin(), sorted.end());
    QVERIFY2(sorted[0] < sorted[3], "the pictures all score the same");
    const int floor = static_cast<int>(std::floor(sorted[0])) + 1;
    gallery.HideBelowSlider()->setValue(floor);
    int above = 0;
    for (double score : sorted) above += score >= floor ? 1 : 0;
    QCOMPARE(gallery.Count(), above + 1);
    for (int row = 0; row < gallery.Count(); ++row)
      QVERIFY(gallery.Path(row) == bitmap || scores.value(gallery.Path(row)) >= floor);
    QVERIFY2(gallery.statusBar()->currentMessage().contains(QStringLiteral("%1 shown").arg(above + 1)),
             qPrintable(gallery.statusBar()->currentMessage()));
    gallery.SetHideBelow(0);
    QCOMPARE(gallery.Count(), 5);

    // A star, kept in the user's favourites file.
    const QString starred = gallery.Path(1);
    QVERIFY(gallery.SetStarred(1, true));
    QVERIFY(gallery.IsStarred(1));
    QVERIFY2(gallery.Label(1).contains(QChar(0x2605)), qPrintable(gallery.Label(1)));
    QFile file(data.filePath("drovik/favourites.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const PictureInfo info = ReadPictureInfo(starred.toStdString(), nullptr);
    std::string view;
    for (const TextChunk& chunk : PictureChunks(info.text))
      if (chunk.first == kViewKey) view = chunk.second;
    QVERIFY(!info.code.empty() && !view.empty());
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("%1\t%2\t%3\n")
                 .arg(QString::fromStdString(info.code), QString::fromStdString(view), starred));
    gallery.FavouritesOnlyBox()->setChecked(true);
    QCOMPARE(gallery.Count(), 1);
    QCOMPARE(gallery.Path(0), starred);

    // A gallery opened later (after a restart) shows it starred; its viewer
    // unstars it with S, and both galleries' files agree.
    GalleryWindow later(QDir::currentPath(), TestPictureParts());
    QTRY_VERIFY_WITH_TIMEOUT(AllRead(later, 5), kLongWait);
    int row = 0;
    while (later.Path(row) != starred) ++row;
    QVERIFY(later.IsStarred(row));
    ViewerWindow* viewer = later.OpenViewer(row);
    auto* star = viewer->findChild<QAction*>("starPicture");
    QVERIFY(star != nullptr);
    QVERIFY(star->isChecked());
    QCOMPARE(star->shortcut(), QKeySequence(Qt::Key_S));
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer->Canvas(), Qt::Key_S);
    QVERIFY(!later.IsStarred(row));
    QVERIFY(!star->isChecked());
    // The first gallery reads the file again when Favourites only is asked.
    gallery.FavouritesOnlyBox()->setChecked(false);
    gallery.FavouritesOnlyBox()->setChecked(true);
    QCOMPARE(gallery.Count(), 0);
  }
};

}  // namespace

DROVIK_GUI_TEST_MAIN(GalleryWindowTest)
#include "gallery_window_test.moc"
