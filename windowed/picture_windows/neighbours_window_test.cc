// The neighbours window as the user drives it: every map one letter from the
// centre and the first mutations come in as pictures of the view asked for,
// each with the engine's score of it and ranked best first; More adds eight,
// Go and Back move along the trail, a double click opens a viewer of the
// map at the view; the viewer's View menu and the gallery's context menu
// open it at their views.
#include "windowed/picture_windows/neighbours_window.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/files/whole_number.h"
#include "engine/map/letter_code.h"
#include "engine/map/neighbours.h"
#include "engine/picture/map_scores.h"
#include "engine/picture/picture_score.h"
#include "windowed/app/windowed_app.h"
#include "windowed/picture_windows/gallery_window.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/test_support/viewer_test_support.h"

namespace {

/// The one-step maps of a centre without an A or a Y, and the first draw.
constexpr int kFirstMaps = kMostNeighbours + kMutationsPerDraw;

/// Every map of the centre shown, the centre's own picture too.
bool AllShown(const NeighboursWindow& window) {
  return window.Pending() == 0 && window.List().CentreScore().has_value() &&
         window.Count() == static_cast<int>(window.List().Maps().size());
}

std::string CodeOf(const CoefficientSet& set) { return ExactLetters(set).value_or(""); }

/// The score ombrith writes for a picture of set at frame.
double EngineScore(const CoefficientSet& set, const PictureFrame& frame) {
  return *ParseDecimalNumber(ScoreText(ScoreOfRender(set, frame, RenderMachine{})));
}

/// Checks that the window shows, best first, exactly the maps the engine
/// puts near centre (the one-step maps and mutations drawn), each with the
/// engine's score of its picture at the thumbnail frame, and its code and
/// score under it.
void CheckShown(const NeighboursWindow& window, const std::string& centre, int mutations) {
  const CoefficientSet centreSet = DecodeLetters(centre.c_str(), 12);
  std::set<std::string> oneStep;
  for (const CoefficientSet& map : OneStepNeighbours(centreSet)) oneStep.insert(CodeOf(map));
  // The mutations the engine draws from the window's seeds on: the first
  // eight are the first seed's.
  std::set<std::string> drawn, first;
  for (uint32_t seed = kFirstMutationSeed; seed < kFirstMutationSeed + kMostSeedsPerDraw; ++seed)
    for (const CoefficientSet& map : RandomMutations(centreSet, kMutationsPerDraw, seed)) {
      drawn.insert(CodeOf(map));
      if (seed == kFirstMutationSeed) first.insert(CodeOf(map));
    }
  std::set<std::string> shown;
  int mutated = 0;
  QCOMPARE(window.Count(), static_cast<int>(oneStep.size()) + mutations);
  for (int row = 0; row < window.Count(); ++row) {
    const std::string code = window.Code(row).toStdString();
    QVERIFY2(shown.insert(code).second, code.c_str());
    QVERIFY(code != centre);
    if (oneStep.count(code) == 0) {
      // A mutation: two to four letters, each moved one.
      int moved = 0;
      for (size_t i = 0; i < 12; ++i) {
        QVERIFY(std::abs(code[i] - centre[i]) <= 1);
        moved += code[i] != centre[i];
      }
      QVERIFY(moved >= kFewestMutated && moved <= kMostMutated);
      QVERIFY2(drawn.count(code) == 1, code.c_str());
      ++mutated;
    }
    const double score = EngineScore(DecodeLetters(code.c_str(), 12), window.ThumbnailFrame());
    QCOMPARE(window.Score(row), score);
    QCOMPARE(window.Label(row),
             QStringLiteral("%1\nScore %2").arg(window.Code(row), QString::fromStdString(ScoreText(score))));
    QCOMPARE(window.Image(row).size(), QSize(kThumbnailWidth, kThumbnailHeight));
    if (row > 0) {
      const double before = window.Score(row - 1);
      QVERIFY2(before > score || (before == score && window.Code(row - 1) < window.Code(row)),
               qPrintable(window.Code(row - 1) + " before " + window.Code(row)));
    }
  }
  QCOMPARE(mutated, mutations);
  for (const std::string& code : first) QVERIFY2(shown.count(code) == 1, code.c_str());
  QCOMPARE(*window.List().CentreScore(), EngineScore(centreSet, window.ThumbnailFrame()));
  QVERIFY(window.CentreText().contains(QString::fromStdString(centre)));
}

QString FrameText(const PictureFrame& f) {
  return QStringLiteral("%1..%2 x %3..%4 at %5 x %6")
      .arg(f.left)
      .arg(f.right)
      .arg(f.top)
      .arg(f.bottom)
      .arg(f.width)
      .arg(f.height);
}

/// Whether shown is view at another size: the same centre and all of view,
/// with no more of the plane than it along one side (to a millionth of a
/// pixel).
bool ShowsWhole(const PictureFrame& shown, const PictureFrame& view) {
  const double across = view.right - view.left, down = view.top - view.bottom;
  const double tolerance = 1e-6 * std::min(across / view.width, down / view.height);
  const double shownAcross = shown.right - shown.left, shownDown = shown.top - shown.bottom;
  const bool centred = std::abs((shown.left + shown.right) - (view.left + view.right)) / 2 < tolerance &&
                       std::abs((shown.top + shown.bottom) - (view.top + view.bottom)) / 2 < tolerance;
  const bool all = shownAcross > across - tolerance && shownDown > down - tolerance;
  const bool fitted = std::abs(shownAcross - across) < tolerance || std::abs(shownDown - down) < tolerance;
  return centred && all && fitted;
}

/// The one window of type T among parent's children that is not in before.
template <typename T>
T* NewChild(const QObject& parent, const QList<T*>& before) {
  for (T* child : parent.findChildren<T*>())
    if (!before.contains(child)) return child;
  return nullptr;
}

}  // namespace

class NeighboursWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CancelPendingActions(); }

  void ShowsTheMapsNearTheCentreRankedWithTheEnginesScores() {
    NeighboursWindow window(TestMap("KJNXBNCBWHEQ"), ViewerWindow::MapOpener(TestPictureParts()));
    window.show();
    QVERIFY(SameFrame(window.ThumbnailFrame(),
                      Resized(TestMap("KJNXBNCBWHEQ").frame, kThumbnailWidth, kThumbnailHeight)));
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(window), kLongWait);
    QCOMPARE(window.Count(), kFirstMaps);
    CheckShown(window, "KJNXBNCBWHEQ", kMutationsPerDraw);
    QVERIFY(!window.BackButton()->isEnabled());

    // More: eight new mutations join, ranked among the others.
    window.MoreButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(window), kLongWait);
    CheckShown(window, "KJNXBNCBWHEQ", 2 * kMutationsPerDraw);
  }

  void GoMakesTheSelectedMapTheCentreAndBackReturns() {
    NeighboursWindow window(TestMap("UIESNULXLARA"), ViewerWindow::MapOpener(TestPictureParts()));
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(window), kLongWait);
    QVERIFY(!window.GoButton()->isEnabled());  // nothing selected
    const QString chosen = window.Code(2);
    const double chosenScore = window.Score(2);
    window.Select(2);
    QVERIFY(window.GoButton()->isEnabled());
    window.GoButton()->click();
    QCOMPARE(QString::fromStdString(window.List().CentreCode()), chosen);
    QCOMPARE(*window.List().CentreScore(), chosenScore);
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(window), kLongWait);
    CheckShown(window, chosen.toStdString(), kMutationsPerDraw);
    QVERIFY(window.CentreText().contains(QStringLiteral("Trail UIESNULXLARA")));

    // Enter goes too, from the list.
    window.Select(0);
    const QString next = window.Code(0);
    QTest::keyClick(window.Thumbnails(), Qt::Key_Return);
    QCOMPARE(QString::fromStdString(window.List().CentreCode()), next);

    QVERIFY(window.BackButton()->isEnabled());
    window.BackButton()->click();
    QCOMPARE(QString::fromStdString(window.List().CentreCode()), chosen);
    window.BackButton()->click();
    QCOMPARE(window.List().CentreCode(), std::string("UIESNULXLARA"));
    QVERIFY(!window.BackButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(window), kLongWait);
    CheckShown(window, "UIESNULXLARA", kMutationsPerDraw);
  }

  void DoubleClickOpensAViewerOfTheMapAtTheView() {
    const PictureText view = TestMap("PILLSOYJAJTB");
    NeighboursWindow window(view, ViewerWindow::MapOpener(TestPictureParts()));
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(window), kLongWait);
    const int row = 5;
    const QString code = window.Code(row);
    QListWidget* list = window.Thumbnails();
    list->scrollToItem(list->item(row));
    const QList<ViewerWindow*> before = window.findChildren<ViewerWindow*>();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ViewerWindow* viewer = NewChild(window, before);
    QVERIFY(viewer != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->Shown() != nullptr && SameFrame(viewer->Shown()->frame, viewer->Frame()),
                             kLongWait);
    QCOMPARE(QString::fromStdString(viewer->Info().code), code);
    QCOMPARE(CodeOf(viewer->Shown()->set), code.toStdString());
    // The view handed is the viewer's own (Home's), and the viewer shows the
    // view of the thumbnail double-clicked: all of it, about its centre, and
    // as much of the plane as the thumbnail along one side at least.
    QVERIFY(SameFrame(viewer->Info().text.frame, view.frame));
    QVERIFY2(ShowsWhole(viewer->Frame(), window.ThumbnailFrame()),
             qPrintable(FrameText(viewer->Frame()) + " for " + FrameText(window.ThumbnailFrame())));
  }

  void TheViewerOpensItAtTheViewShown() {
    ViewerWindow viewer(TestMap("EVXFOXJHWWNR"), TestPictureParts());
    viewer.show();
    viewer.ResizeCanvas(QSize(320, 240));
    QTRY_VERIFY_WITH_TIMEOUT(viewer.Shown() != nullptr && SameFrame(viewer.Shown()->frame, viewer.Frame()) &&
                                 viewer.Frame().width == 320,
                             kLongWait);
    viewer.ZoomAt(QPointF(100, 80), 2.0);
    QAction* neighbours = nullptr;
    for (QAction* menu : viewer.menuBar()->actions())
      if (menu->text() == QStringLiteral("&View"))
        for (QAction* action : menu->menu()->actions())
          if (action->text() == QStringLiteral("&Neighbours")) neighbours = action;
    QVERIFY(neighbours != nullptr);
    QCOMPARE(neighbours->shortcut(), QKeySequence(Qt::Key_N));
    const QList<NeighboursWindow*> before = viewer.findChildren<NeighboursWindow*>();
    neighbours->trigger();
    NeighboursWindow* window = NewChild(viewer, before);
    QVERIFY(window != nullptr);
    QVERIFY(SameFrame(window->ThumbnailFrame(), Resized(viewer.Frame(), kThumbnailWidth, kThumbnailHeight)));
    QCOMPARE(window->List().CentreCode(), std::string("EVXFOXJHWWNR"));
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(*window), kLongWait);
    CheckShown(*window, "EVXFOXJHWWNR", kMutationsPerDraw);
  }

  void TheGallerysContextMenuOpensItAtThePicturesView() {
    TestFolder folder;
    const QString path = RenderSmallPicture("UIESNULXLARA", true);
    GalleryWindow gallery(QDir::currentPath(), TestPictureParts());
    gallery.show();
    QTRY_VERIFY_WITH_TIMEOUT(gallery.Count() == 1 && gallery.Pending() == 0, kLongWait);
    const QList<NeighboursWindow*> before = gallery.findChildren<NeighboursWindow*>();
    When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
         [] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           for (QAction* action : menu->actions())
             if (action->text() == QStringLiteral("&Neighbours")) menu->setActiveAction(action);
           QTest::keyClick(menu, Qt::Key_Return);
         });
    auto* list = gallery.findChild<QListView*>();
    QVERIFY(list != nullptr);
    emit list->customContextMenuRequested(list->visualRect(list->model()->index(0, 0)).center());
    NeighboursWindow* window = NewChild(gallery, before);
    QVERIFY(window != nullptr);
    const PictureInfo info = ReadPictureInfo(QFile::encodeName(path).toStdString(), nullptr);
    QVERIFY(SameFrame(window->ThumbnailFrame(), Resized(info.text.frame, kThumbnailWidth, kThumbnailHeight)));
    QTRY_VERIFY_WITH_TIMEOUT(AllShown(*window), kLongWait);
    CheckShown(*window, "UIESNULXLARA", kMutationsPerDraw);
  }
};

DROVIK_GUI_TEST_MAIN(NeighboursWindowTest)
#include "neighbours_window_test.moc"
