// The gallery as the user sees it: whole thumbnails from its first paint,
// one per picture with its file name and exact code, broken files shown as
// unreadable and never with another file's pixels, an empty folder said so, a picture the engine finishes
// while it is open joining at the top, a large folder filling in, and the
// thumbnails kept in the cache it is handed for the next gallery.
#include "windowed/pictures/gallery_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cmath>
#include <thread>

#include "engine/hooks.h"
#include "engine/letter_code.h"
#include "engine/output_names.h"
#include "engine/picture_score.h"
#include "engine/renderer.h"
#include "windowed/app/windowed_app.h"
#include "windowed/pictures/thumbnail_cache.h"
#include "windowed/run/generation.h"
#include "windowed/test_support/bitmap_fixtures.h"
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
