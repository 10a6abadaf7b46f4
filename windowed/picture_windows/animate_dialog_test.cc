// "Animate Trail..." and "Save Keyframes..." as the user drives them: the
// Neighbours window's trail and a viewer's history save as the keyframe file
// ombrith reads back to the same keyframes; the buttons and menu items stand
// beside the ones there were and are enabled once there is a trail; the
// dialog's choices make the plan of the same keyframes; its preview plays
// while it is open and stops when it closes, however often, and its end
// never waits long for the frame in hand.
#include "windowed/picture_windows/animate_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <cstring>
#include <memory>

#include "engine/colour/palette.h"
#include "engine/map/letter_code.h"
#include "windowed/app/windowed_app.h"
#include "windowed/picture_windows/neighbours_window.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/test_support/gui_test_support.h"
#include "windowed/test_support/viewer_test_support.h"

namespace {

const char* const kCode = "UIESNULXLARA";

bool SameKeyframes(const std::vector<Keyframe>& a, const std::vector<Keyframe>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i].seconds, &b[i].seconds, sizeof(double)) != 0 ||
        std::memcmp(a[i].set.a, b[i].set.a, sizeof a[i].set.a) != 0 || !(a[i].view == b[i].view))
      return false;
  }
  return true;
}

/// The keyframes of the file at path, as ombrith reads them; a failure
/// fails the test.
std::vector<Keyframe> ReadBack(const QString& path) {
  const auto [keyframes, problem] = ReadKeyframesFile(QFile::encodeName(path).toStdString());
  if (!problem.empty()) qWarning("%s", problem.c_str());
  return keyframes;
}

/// The items of the viewer's Picture menu, in order.
QStringList PictureMenu(const ViewerWindow& viewer) {
  for (const QAction* menu : viewer.menuBar()->actions()) {
    if (menu->text() != QStringLiteral("&Picture") || menu->menu() == nullptr) continue;
    QStringList items;
    for (const QAction* item : menu->menu()->actions()) items << item->text();
    return items;
  }
  return {};
}

QAction* PictureMenuItem(const ViewerWindow& viewer, const QString& text) {
  for (const QAction* menu : viewer.menuBar()->actions())
    if (menu->menu() != nullptr)
      for (QAction* item : menu->menu()->actions())
        if (item->text() == text) return item;
  return nullptr;
}

AnimateDialog* OpenAnimateDialog() { return qobject_cast<AnimateDialog*>(QApplication::activeModalWidget()); }

/// A viewer of kCode at 320 x 240 showing its own view, then two views
/// deeper: a history of three views.
void ShowWithHistory(ViewerWindow& viewer) {
  viewer.show();
  viewer.ResizeCanvas(QSize(320, 240));
  QTRY_VERIFY_WITH_TIMEOUT(viewer.Shown() != nullptr && Showing(viewer, viewer.Frame()) &&
                               viewer.Frame().width == 320,
                           kLongWait);
  viewer.ZoomToRectangle(QRectF(160, 80, 80, 60));
  viewer.ZoomAt(QPointF(100, 100), 2.0);
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Runs ombrith in the working folder; its standard error when it failed.
QString Ombrith(const QStringList& arguments) {
  QProcess ombrith;
  ombrith.setWorkingDirectory(QDir::currentPath());
  ombrith.start(QStringLiteral(OMBRITH_PATH), arguments);
  if (!ombrith.waitForFinished(kLongWait)) return QStringLiteral("ombrith did not finish");
  if (ombrith.exitStatus() != QProcess::NormalExit || ombrith.exitCode() != 0)
    return QString::fromLocal8Bit(ombrith.readAllStandardError()) + QStringLiteral(" (failed)");
  return {};
}

/// A walk of two maps at one view: the centre and a neighbour.
std::vector<WalkStop> TwoMaps() {
  const PictureText map = TestMap(kCode);
  return {WalkStop{map.set, map.frame}, WalkStop{DecodeLetters("UIESNULXLARB", 12), map.frame}};
}

class AnimateDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CancelPendingActions(); }

  void TheNeighboursTrailSavesAsTheKeyframesOmbrithReads() {
    TestFolder folder;
    ScriptedPrompts prompts;
    const PictureText view = TestMap(kCode);
    NeighboursWindow window(view, ViewerWindow::MapOpener(TestPictureParts()));
    // Hidden until the window is handed what they need; then beside More.
    QVERIFY(window.AnimateButton()->isHidden());
    LastVideoChoices last;
    window.UseForAnimation(TestPrompts(), &last);
    window.show();
    QVERIFY(!window.AnimateButton()->isHidden() && !window.SaveKeyframesButton()->isHidden());
    QCOMPARE(window.AnimateButton()->text(), QStringLiteral("&Animate Trail..."));
    QCOMPARE(window.SaveKeyframesButton()->text(), QStringLiteral("Save &Keyframes..."));
    QVERIFY(!window.AnimateButton()->isEnabled() && !window.SaveKeyframesButton()->isEnabled());
    // Two steps along: a trail of three maps.
    for (int step = 0; step < 2; ++step) {
      QTRY_VERIFY_WITH_TIMEOUT(window.Count() > 2, kLongWait);
      window.Select(2);
      QVERIFY(window.Go());
    }
    QVERIFY(window.AnimateButton()->isEnabled() && window.SaveKeyframesButton()->isEnabled());
    // Spread over the last video's length, when one was made.
    last.made = true;
    last.choices.seconds = 6.5;
    prompts.paths.push_back(folder.Path("trail.txt"));
    window.SaveKeyframesButton()->click();
    QCOMPARE(prompts.fileDialogs.size(), size_t{1});
    QCOMPARE(prompts.fileDialogs.front(), &kSaveKeyframesDialog);
    const std::vector<Keyframe> read = ReadBack(folder.Path("trail.txt"));
    QVERIFY(SameKeyframes(read, EvenlySpacedKeyframes(window.TrailStopsShown(), 6.5, false)));
    QCOMPARE(read.size(), size_t{3});
    QCOMPARE(ExactLetters(read[0].set).value_or(""), std::string(kCode));
    QCOMPARE(ExactLetters(read[1].set).value_or(""), window.List().Trail()[1]);
    QCOMPARE(ExactLetters(read[2].set).value_or(""), window.List().CentreCode());
    QCOMPARE(read[2].seconds, 6.5);
    QVERIFY(read[0].view == (ViewBounds{view.frame.left, view.frame.right, view.frame.top, view.frame.bottom}));
    QVERIFY(folder.Pictures().filter(QStringLiteral(".part")).isEmpty());
  }

  void TheViewersHistorySavesFromItsPictureMenu() {
    TestFolder folder;
    ScriptedPrompts prompts;
    ViewerWindow viewer(TestMap(kCode), TestPictureParts());
    QAction* animate = PictureMenuItem(viewer, QStringLiteral("Animate &Trail..."));
    QAction* save = PictureMenuItem(viewer, QStringLiteral("Save &Keyframes..."));
    QVERIFY(animate != nullptr && save != nullptr);
    // Beside Make Video..., the items there were keeping their order.
    const QStringList items = PictureMenu(viewer);
    QCOMPARE(items.mid(0, 4), (QStringList{"&Save Picture...", "Make &Video...", "Animate &Trail...",
                                           "Save &Keyframes..."}));
    QCOMPARE(items.mid(4, 1), QStringList{"&Use in Form"});
    QVERIFY(!animate->isEnabled() && !save->isEnabled());  // one view: no trail
    ShowWithHistory(viewer);
    QVERIFY(animate->isEnabled() && save->isEnabled());
    prompts.paths.push_back(folder.Path("history.txt"));
    save->trigger();
    const std::vector<Keyframe> read = ReadBack(folder.Path("history.txt"));
    QCOMPARE(read.size(), size_t{3});
    QVERIFY(SameKeyframes(read, EvenlySpacedKeyframes(viewer.TrailStopsShown(), kDefaultVideoSeconds, false)));
    const PictureFrame shown = viewer.ChosenFrame();
    QVERIFY(read[2].view == (ViewBounds{shown.left, shown.right, shown.top, shown.bottom}));
    // A folder that is not there: nothing is written.
    prompts.paths.push_back(folder.Path("missing/history.txt"));
    save->trigger();
    QVERIFY(!QFile::exists(folder.Path("missing")));
  }

  void TheMorphIsTheVideoOmbrithMakesOfTheSavedKeyframes_data() {
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a path, smoothed") << false << 2 << QSize(64, 48);
    QTest::newRow("a loop at another aspect") << true << 0 << QSize(80, 40);
  }

  void TheMorphIsTheVideoOmbrithMakesOfTheSavedKeyframes() {
    QFETCH(bool, loop);
    QFETCH(int, smoothing);
    QFETCH(QSize, size);
    TestFolder folder;
    // Three maps, the last at a view of its own: a walk of maps and views.
    const PictureText map = TestMap(kCode);
    std::vector<WalkStop> stops = TwoMaps();
    PictureFrame deeper = map.frame;
    deeper.left = 0.5, deeper.right = 1.7, deeper.top = 0.4, deeper.bottom = -0.5;
    stops.push_back(WalkStop{DecodeLetters("UIESNULXLBRA", 12), deeper});
    AnimateDialog dialog(map, stops, map.frame, BuiltinPalette(), TestPrompts(), {});
    MorphChoices choices;
    choices.video.width = size.width();
    choices.video.height = size.height();
    choices.video.seconds = 1;
    choices.video.fps = 8;
    choices.video.smoothing = smoothing;
    choices.loop = loop;
    dialog.SetMorphChoices(choices);
    dialog.SetPath(folder.Path("morph.mp4"));
    QSignalSpy ended(&dialog, &VideoDialog::VideoEnded);
    dialog.Start();
    QVERIFY(dialog.Making());
    QVERIFY(ended.wait(kLongWait));
    QVERIFY2(ended.first().at(0).toBool(), qPrintable(dialog.Outcome()));

    // The keyframes as Save Keyframes writes them, over the same length.
    QVERIFY(SaveKeyframes(QFile::encodeName(folder.Path("trail.txt")).toStdString(),
                          EvenlySpacedKeyframes(stops, 1, loop)));
    QStringList arguments{"--keyframes", "trail.txt", "--video", "again.mp4", "--fps", "8",
                          QStringLiteral("/X%1,%2").arg(size.width()).arg(size.height())};
    if (loop) arguments << "--loop" << "--seconds" << "1";
    // Smoothing is a PNG's: ombrith takes --aa with --png alone.
    if (smoothing > 0) arguments << "--png" << "--aa" << QString::number(smoothing);
    const QString failed = Ombrith(arguments);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QByteArray ours = FileBytes(folder.Path("morph.mp4")), theirs = FileBytes(folder.Path("again.mp4"));
    QVERIFY(!ours.isEmpty());
    QVERIFY2(ours == theirs, "the morph differs from ombrith's");
  }

  void TheDialogsChoicesMakeThePlanOfTheSameKeyframes() {
    const PictureText map = TestMap(kCode);
    const std::vector<WalkStop> stops = TwoMaps();
    AnimateDialog dialog(map, stops, map.frame, BuiltinPalette(), TestPrompts(), {});
    MorphChoices choices;
    choices.video.width = 96;
    choices.video.height = 54;
    choices.video.seconds = 2.5;
    choices.video.fps = 12;
    choices.video.smoothing = 3;
    choices.video.quality = VideoQuality::kHigh;
    choices.loop = true;
    dialog.SetMorphChoices(choices);
    const MorphChoices chosen = dialog.ChosenMorph();
    QCOMPARE(chosen.loop, true);
    QCOMPARE(chosen.video.width, 96);
    QCOMPARE(chosen.video.seconds, 2.5);
    QCOMPARE(chosen.video.smoothing, 3);
    // A loop has no ends to ease: Ease is off for it, and on again without.
    QCheckBox* ease = nullptr;
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
      if (box->text().startsWith(QStringLiteral("&Ease"))) ease = box;
    QVERIFY(ease != nullptr);
    // Tab takes Loop after Ease, beside which it stands, then Smoothing.
    QCOMPARE(ease->nextInFocusChain(), static_cast<QWidget*>(dialog.LoopBox()));
    QVERIFY(qobject_cast<QComboBox*>(dialog.LoopBox()->nextInFocusChain()) != nullptr);
    QVERIFY(!ease->isEnabled());
    dialog.LoopBox()->setChecked(false);
    QVERIFY(ease->isEnabled());
    dialog.LoopBox()->setChecked(true);
    const std::optional<MorphVideo> plan = dialog.Plan();
    QVERIFY(plan.has_value());
    const auto [expected, problem] = PlanMorphVideo(map, stops, choices);
    QVERIFY2(expected.has_value(), problem.c_str());
    QVERIFY(SameKeyframes(plan->keyframes, expected->keyframes));
    QCOMPARE(plan->count, int64_t{30});
    QCOMPARE(plan->loop, true);
    QCOMPARE(plan->look.smoothing, 3);
    QCOMPARE(plan->quality, VideoQuality::kHigh);
  }

  void ThePreviewPlaysWhileTheDialogIsOpenAndStopsWhenItCloses() {
    const PictureText map = TestMap(kCode);
    int frames = 0, ends = 0;
    QImage last;
    AnimateDialog dialog(map, TwoMaps(), map.frame, BuiltinPalette(), TestPrompts(), [&](const QImage& frame) {
      if (frame.isNull()) {
        ++ends;
      } else {
        ++frames;
      }
      last = frame;
    });
    MorphChoices choices;
    choices.video.seconds = 1;
    choices.video.fps = 20;
    dialog.SetMorphChoices(choices);
    QVERIFY(!dialog.Preview().Playing());  // not before it shows
    for (int opening = 0; opening < 3; ++opening) {
      dialog.show();
      QVERIFY(dialog.Preview().Playing());
      const int64_t before = dialog.Preview().Shown();
      // Frames come, each coarse: the longer side at most kPreviewSide.
      QTRY_VERIFY_WITH_TIMEOUT(dialog.Preview().Shown() >= before + 3, kLongWait);
      QVERIFY(!last.isNull());
      QCOMPARE(std::max(last.width(), last.height()), kPreviewSide);
      QCOMPARE(last.width() * 9, last.height() * 16);  // 1280 x 720's aspect
      // A change of the choices plays the new plan.
      dialog.LoopBox()->setChecked(!dialog.LoopBox()->isChecked());
      QVERIFY(dialog.Preview().Playing());
      const int endsBefore = ends;
      dialog.reject();
      QVERIFY(!dialog.Preview().Playing());
      QCOMPARE(ends, endsBefore + 1);
      QVERIFY(last.isNull());  // the screen shows its own again
    }
  }

  void APreviewEndsAtOnceWhateverItIsDoing() {
    // Made and ended with a frame in hand, many times: each end waits only
    // for that frame.
    const PictureText map = TestMap(kCode);
    MorphChoices choices;
    choices.video.seconds = 1;
    choices.video.fps = 30;
    const auto [plan, problem] = PlanMorphVideo(map, TwoMaps(), choices);
    QVERIFY2(plan.has_value(), problem.c_str());
    for (int round = 0; round < 20; ++round) {
      auto preview = std::make_unique<MorphPreview>([](const QImage&) {});
      preview->Play(*plan, BuiltinPalette());
      if (round % 2 == 1) {
        QSignalSpy shown(preview.get(), &MorphPreview::FrameShown);
        QVERIFY(shown.wait(kLongWait));
      }
      preview.reset();
    }
  }

  void TheViewerPlaysThePreviewOfItsHistoryWhileTheDialogIsOpen() {
    ViewerWindow viewer(TestMap(kCode), TestPictureParts());
    ShowWithHistory(viewer);
    QVERIFY(viewer.PreviewImage().isNull());
    bool played = false;
    When([] { return OpenAnimateDialog() != nullptr && OpenAnimateDialog()->Preview().Shown() > 2; },
         [&] {
           played = !viewer.PreviewImage().isNull();
           OpenAnimateDialog()->reject();
         });
    PictureMenuItem(viewer, QStringLiteral("Animate &Trail..."))->trigger();
    QVERIFY(played);
    QVERIFY(viewer.PreviewImage().isNull());
  }
};

}  // namespace

DROVIK_GUI_TEST_MAIN(AnimateDialogTest)
#include "animate_dialog_test.moc"
