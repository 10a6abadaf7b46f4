// The gallery as the user sees it: one thumbnail per picture with its exact
// code, broken files shown as unreadable, a picture the engine finishes
// while it is open joining at the top, a large folder filling in, and the
// thumbnails kept in the cache it is handed for the next gallery.
#include "windowed/pictures/gallery_window.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <thread>

#include "engine/hooks.h"
#include "engine/letter_code.h"
#include "engine/output_names.h"
#include "engine/renderer.h"
#include "windowed/app/windowed_app.h"
#include "windowed/pictures/thumbnail_cache.h"
#include "windowed/run/generation.h"
#include "windowed/test_support/gui_test_support.h"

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
    QCOMPARE(CaptionOf(gallery, exact), QStringLiteral("FGFGMMMMMMMM\n40 x 30"));
    QCOMPARE(CaptionOf(gallery, plain), QStringLiteral("UIESNULXLARA\n40 x 30"));
    QCOMPARE(CaptionOf(gallery, bitmap), QStringLiteral("PILLSOYJAJTB (name)\n40 x 30, view assumed"));
    for (const char* broken : {"broken.png", "ABCDEFGHIJKL.BMP", "garbage.jpg"}) {
      QVERIFY2(CaptionOf(gallery, folder.Path(broken)).startsWith("unreadable\n"), broken);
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
    QCOMPARE(gallery.Caption(0), QStringLiteral("FGFGMMMMMMMM\n40 x 30"));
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
      QVERIFY2(gallery.Caption(0).startsWith("unreadable\n"), qPrintable(gallery.Caption(0)));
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
      QCOMPARE(gallery.Caption(row), QStringLiteral("UIESNULXLARA\n40 x 30"));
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

  void MissingFolderIsSaidSo() {
    GalleryWindow gallery(QStringLiteral("/nonexistent/folder"), TestPictureParts());
    QSignalSpy listed(&gallery, &GalleryWindow::Listed);
    QVERIFY(listed.wait(kLongWait));
    QCOMPARE(gallery.Count(), 0);
    QVERIFY(gallery.statusBar()->currentMessage().contains("does not exist"));
  }
};

}  // namespace

DROVIK_GUI_TEST_MAIN(GalleryWindowTest)
#include "gallery_window_test.moc"
