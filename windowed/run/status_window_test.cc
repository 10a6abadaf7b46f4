// A run as the user sees it: the status window's lines, Abort, Esc and the
// close box during a run, the quit question, runs from the command line,
// minimizing the status window, the log, and the picture windows that stay
// usable while the form waits for a run.
#include "windowed/run/status_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include "windowed/run/message_list.h"

#include "engine/finds/renderer.h"
#include "windowed/app/windowed_app.h"
#include "windowed/form/main_dialog.h"
#include "windowed/parameters/parameter_set.h"
#include "windowed/picture_windows/gallery_window.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/run/generation.h"
#include "windowed/test_support/gui_test_support.h"

namespace {

QStringList Lines(const StatusWindow* window) {
  QStringList lines;
  for (int i = 0; i < window->List()->Count(); ++i) lines << window->List()->Line(i);
  return lines;
}

// False before the window exists as well as while it holds too few lines, so it can be polled from
// the moment an action is queued, before the run has started.
bool RunUnderWay(int lines = 1) {
  return TestStatusWindow() != nullptr && TestStatusWindow()->List()->Count() >= lines;
}

template <typename T>
T* Control(QWidget& dialog, int id) {
  T* control = dialog.findChild<T*>(ControlName(id));
  // Ends the test program at once, so callers use the result without a null check.
  if (control == nullptr) qFatal("no control %d", id);
  return control;
}

/// A main dialog with its defaults, shown, with a small picture size.
struct OpenDialog {
  OpenDialog() : dialog(TestRuns(), TestPictureParts(), {}) {
    dialog.OnInitDialog();
    dialog.show();
    // Later checks count on this text: the width reads 32 after a run, and 327 once a 7 has been
    // typed at its end.
    Control<QLineEdit>(dialog, kIdWidth)->setText("32");
    Control<QLineEdit>(dialog, kIdHeight)->setText("24");
  }
  void Set(int id, const QString& text) { Control<QLineEdit>(dialog, id)->setText(text); }
  /// Screen level 1 spares the user-interface thread the search's flood of
  /// testing lines, so that the test's own actions get their turn.
  void SetLevel(int id, int level) { Control<QComboBox>(dialog, id)->setCurrentIndex(level); }
  MainDialog dialog;
};

/// A parameter set of one 32 x 24 picture at path.
bool WriteSmallJob(const QString& path) {
  FormValues job = DefaultFormValues();
  // One picture bounds the run, so an unattended job ends without an abort.
  job.maximumNumber = 1;
  job.width = 32;
  job.height = 24;
  return WriteParameterSetFile(path.toStdString(), job);
}

}  // namespace

class StatusWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after every test function, a failed one included. Queued actions capture
  // the test's locals by reference, so none may be left to fire once those are gone.
  void cleanup() { CancelPendingActions(); }

  void GenerateWithCountLimitOfOneListsTheWholeRun() {
    TestFolder folder;
    ScriptedPrompts prompts;
    OpenDialog open;
    open.Set(kIdMaximumNumber, "1");
    QStringList lines;
    // Must be queued before the click: the click returns only when the run is over and its window
    // has gone, and the lines have to be copied before that.
    CloseWhenOver(&lines);
    QTest::mouseClick(Control<QPushButton>(open.dialog, kIdGenerate), Qt::LeftButton);

    QCOMPARE(folder.Pictures().size(), 1);
    QVERIFY(lines.size() >= 6);
    // The day must have two digits: 05 matches, a 5 padded with a space does not. The size check
    // above makes lines[0] valid.
    QVERIFY2(QRegularExpression("^Durediv Ededovovu 1\\.6 Starting Up On "
                                "[A-Z][a-z]{2} [A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d \\d{4}$")
                 .match(lines[0])
                 .hasMatch(),
             qPrintable(lines[0]));
    int dots = 0;
    // The number of dots depends on the picture's height, so it is counted with ProgressDotAt over
    // rows 0 to 23, matching the 24 set by OpenDialog.
    for (int row = 0; row < 24; ++row) dots += ProgressDotAt(row, 24) ? 1 : 0;
    QVERIFY(lines.contains("Each '.' is 10% Complete:" + QString(dots, '.')));
    QVERIFY(lines.contains("Program generated 1 fractal(s)"));
    QCOMPARE(lines.last(), QString("Done."));
    QVERIFY(lines.filter(QRegularExpression("^Durediv Ededovovu 1\\.6 Terminating On ")).size() == 1);
    // The window has gone and the quit question followed, No preselected.
    QVERIFY(TestStatusWindow() == nullptr);
    // Checked first because the comparisons below index the first message.
    QCOMPARE(prompts.messages.size(), size_t{1});
    QCOMPARE(prompts.messages[0].text, QString("Fractal Generation Complete, Quit?"));
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Question);
    QCOMPARE(prompts.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(prompts.messages[0].defaultButton, QMessageBox::No);
  }

  void AbortStopsAnUnlimitedRandomRun() {
    TestFolder folder;
    ScriptedPrompts prompts;
    OpenDialog open;
    StatusWindow* window = nullptr;
    // A failed check inside an action leaves only that action's lambda, not the test. The result
    // is kept in a flag that starts out as failure, so an action that never ran fails the test
    // too.
    bool secondRunRefused = false;
    QStringList lines;
    // The action runs while OnOK below waits for the run. 200 lines put it well after the first
    // message, with the run still going because the form sets no limit.
    When([] { return RunUnderWay(200); },
         [&] {
           window = TestStatusWindow();
           QCOMPARE(window->Button()->text(), QString("Abort"));
           // No second run while this one lasts.
           open.dialog.GenerateFromForm();
           // The same pointer shows that the second request neither replaced the window nor opened
           // another.
           secondRunRefused = TestStatusWindow() == window;
           QTest::mouseClick(window->Button(), Qt::LeftButton);
           QTest::mouseClick(window->Button(), Qt::LeftButton);  // twice is as once
           QVERIFY(window->isVisible());
           // Queued only after the abort, from inside the first action. It may capture by
           // reference because window and lines belong to the test function, which is still
           // waiting in OnOK.
           When(RunOver, [&] {
             lines = Lines(window);
             QVERIFY(window->isVisible());  // stays until the user presses OK
             QTest::mouseClick(window->Button(), Qt::LeftButton);
           });
         });
    open.dialog.OnOK();
    QVERIFY(secondRunRefused);
    QCOMPARE(lines.last(), QString("Done."));
    // How many pictures a random run finishes before the abort is not known beforehand, so the
    // summary is compared with the files found in the folder.
    const QString generated = QString("Program generated %1 fractal(s)").arg(folder.Pictures().size());
    QVERIFY2(lines.contains(generated), qPrintable(lines.join('\n')));
    QVERIFY(TestStatusWindow() == nullptr);
  }

  void GalleryTakesADoubleClickWhileTheFormWaitsOnARun() {
#if defined(__SANITIZE_THREAD__)
    // The viewer this opens hands its rows over through Qt's event queue,
    // whose locks lie in the uninstrumented Qt libraries: ThreadSanitizer
    // reports that hand-over as a race, as it does for the viewer's own test.
    QSKIP("the picture windows' hand-over through Qt's queue is not instrumented");
#endif
    TestFolder folder;
    ScriptedPrompts prompts;
    // Gives the gallery an item to double-click before the run itself has made any picture.
    RenderSmallPicture("ABCDEFGHIJKL", true);
    OpenDialog open;
    open.SetLevel(kIdScreenLevel, 1);
    open.dialog.OnPictures();
    GalleryWindow* gallery = open.dialog.Gallery();
    QVERIFY(gallery != nullptr);
    // The gallery may fill some time after it opens, and the action below needs the item at row 0,
    // so the run is not started until one is there.
    QTRY_VERIFY_WITH_TIMEOUT(gallery->Count() >= 1, 60000);
    auto* list = gallery->findChild<QListView*>();
    QVERIFY(list != nullptr);
    QLineEdit* width = Control<QLineEdit>(open.dialog, kIdWidth);
    width->setFocus();
    // Puts the cursor at the end with nothing selected, so a typed 7 turns 32 into 327 instead of
    // replacing the text or landing in front of it.
    width->end(false);
    // Input goes through the windows, as the window system hands it over,
    // so that a window a modal one blocks does not get it.
    const auto typeIntoForm = [&] { QTest::keyClick(open.dialog.windowHandle(), Qt::Key_7); };
    const auto viewers = [gallery] { return gallery->findChildren<ViewerWindow*>().size(); };
    // Starts as the failing value, so the test cannot pass without the action having run.
    bool formTookKey = true;
    // An unlimited random run: it lasts until aborted.
    When([] { return RunUnderWay(); },
         [&] {
           typeIntoForm();
           formTookKey = width->text() != "32";
           // visualRect gives viewport coordinates, but the click goes to the gallery's window, so
           // the centre is mapped to the gallery first.
           const QPoint item =
               list->viewport()->mapTo(gallery, list->visualRect(list->model()->index(0, 0)).center());
           QTest::mouseDClick(gallery->windowHandle(), Qt::LeftButton, {}, item);
           // The viewer opens as the run goes on; the run ends either way.
           (void)QTest::qWaitFor([&] { return viewers() > 0; }, 30000);
           QTest::mouseClick(TestStatusWindow()->Button(), Qt::LeftButton);
           CloseWhenOver(nullptr);
         });
    open.dialog.GenerateFromForm();
    // The key was sent while the status window was modal, so the form must not have received it;
    // the gallery, under the same modal window, must have taken the double click.
    QVERIFY(!formTookKey);
    QCOMPARE(viewers(), qsizetype(1));
    // The same key reaches the form once the run's window has gone.
    typeIntoForm();
    QCOMPARE(width->text(), QString("327"));
  }

  void AbortDuringASpecificRunFinishesThePicture() {
    TestFolder folder;
    ScriptedPrompts prompts;
    OpenDialog open;
    open.SetLevel(kIdScreenLevel, 1);
    Control<QCheckBox>(open.dialog, kIdRandomBox)->setChecked(false);
    open.Set(kIdSpecificFractal, "ABCDEFGHIJKL");
    bool abortedBeforeThePicture = false;
    // The window exists before the worker's first message: an Abort pressed
    // then comes before the picture is even begun.
    When([] { return TestStatusWindow() != nullptr; },
         [&] {
           QTest::mouseClick(TestStatusWindow()->Button(), Qt::LeftButton);
           // Both halves are needed: running shows the abort came before the end, the empty list
           // that it came before the first message. No line can slip in between, since
           // AppendMessage waits for the user-interface thread, which is busy with this action.
           abortedBeforeThePicture = TestStatusWindow()->running && TestStatusWindow()->List()->Count() == 0;
         });
    QStringList lines;
    CloseWhenOver(&lines);
    open.dialog.GenerateFromForm();
    QVERIFY(abortedBeforeThePicture);
    // The abort was requested before the picture was begun, yet a run for one specific fractal
    // still finishes and counts it.
    QVERIFY(lines.contains("Program generated 1 fractal(s)"));
    QCOMPARE(folder.Pictures().size(), 1);
  }

  void RunWithoutPicturesStillListsBannerAndSummary() {
    TestFolder folder;
    ScriptedPrompts prompts;
    OpenDialog open;
    // With a limit of 0 the run ends by itself, so no abort is needed.
    open.Set(kIdMaximumNumber, "0");
    QStringList lines;
    CloseWhenOver(&lines);
    open.dialog.GenerateFromForm();
    // value(0) yields an empty string for an empty list, so a run without lines fails this check
    // instead of breaking off on an invalid index.
    QVERIFY(lines.value(0).startsWith("Durediv Ededovovu 1.6 Starting Up On "));
    QVERIFY(lines.contains("Program generated 0 fractal(s)"));
    QCOMPARE(lines.last(), QString("Done."));
    QCOMPARE(folder.Pictures(), QStringList());
  }

  void EscEnterAndTheCloseBoxDoNotCloseARunningWindow() {
    TestFolder folder;
    ScriptedPrompts prompts;
    OpenDialog open;
    open.SetLevel(kIdScreenLevel, 1);
    bool stayedOpen = false;
    bool closedAfter = false;
    When([] { return RunUnderWay(); },
         [&] {
           StatusWindow* window = TestStatusWindow();
           // Esc reaches the window's own reject(), which calls OnCancel; with running still true
           // that only sets abortRequested.
           QTest::keyClick(window, Qt::Key_Escape);
           QTest::keyClick(window->List(), Qt::Key_Return);
           // close() returns false when the close event is refused. QDialog's close handling calls
           // reject() and refuses the event if the dialog is still visible afterwards, which it is
           // during a run.
           const bool closeRefused = !window->close();
           stayedOpen = closeRefused && window->isVisible() && window->abortRequested;
           // window is a local of the outer action, which has returned by the time this one fires,
           // so it is copied; closedAfter belongs to the test function and may be captured by
           // reference.
           When(RunOver, [&, window] {
             QTest::keyClick(window, Qt::Key_Escape);  // after the run Esc closes
             // Read straight after the key, because the window no longer exists once
             // GenerateFromForm has returned.
             closedAfter = !window->isVisible();
           });
         });
    open.dialog.GenerateFromForm();
    QVERIFY(stayedOpen);
    QVERIFY(closedAfter);
  }

  void QuitQuestionAnswers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dialogOpen");
    QTest::newRow("No keeps the form") << int(QMessageBox::No) << true;
    QTest::newRow("Yes ends the program") << int(QMessageBox::Yes) << false;
  }

  void QuitQuestionAnswers() {
    QFETCH(int, answer);
    QFETCH(bool, dialogOpen);
    TestFolder folder;
    ScriptedPrompts prompts;
    // Queued before the run, since the quit question comes up inside OnOK, before the test regains
    // control.
    prompts.answers.push_back(QMessageBox::StandardButton(answer));
    OpenDialog open;
    Control<QCheckBox>(open.dialog, kIdRandomBox)->setChecked(false);
    open.Set(kIdSpecificFractal, "ABCDEFGHIJKL");
    open.Set(kIdOutputFile, "pic");
    CloseWhenOver(nullptr);
    open.dialog.OnOK();
    // With an output name given, a single picture takes exactly that name, so the whole folder
    // listing can be compared.
    QCOMPARE(folder.Pictures(), QStringList{"pic"});
    QCOMPARE(open.dialog.isVisible(), dialogOpen);
    if (dialogOpen) {
      QCOMPARE(Control<QLineEdit>(open.dialog, kIdSpecificFractal)->text(), QString("ABCDEFGHIJKL"));
      QCOMPARE(Control<QLineEdit>(open.dialog, kIdWidth)->text(), QString("32"));
    } else {
      QCOMPARE(open.dialog.result(), int(QDialog::Accepted));
    }
  }

  // The rows expect the same outcome from either case, a slash or a dash, either order, and extra
  // letters after the first: -Pxyz counts as /P and -quit as /Q.
  void CommandLineRunsUnattended_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("/P /Q") << QStringList{"/P", "/Q"};
    QTest::newRow("/q /p still runs") << QStringList{"/q", "/p"};
    QTest::newRow("-Pxyz -quit") << QStringList{"-Pxyz", "-quit"};
  }

  void CommandLineRunsUnattended() {
    QFETCH(QStringList, options);
    TestFolder folder;
    ScriptedPrompts prompts;
    QVERIFY(WriteSmallJob(folder.Path("job.kvp")));
    MainDialog dialog(TestRuns(), TestPictureParts(), QStringList{folder.Path("job.kvp")} + options);
    // The run closes its own status window and the command line ends the dialog, so DoModal
    // returns without anyone pressing a button.
    QCOMPARE(dialog.DoModal(), int(QDialog::Rejected));
    QCOMPARE(folder.Pictures().size(), 1);
    QVERIFY(prompts.messages.empty());  // no quit question, no message
    QVERIFY(TestStatusWindow() == nullptr);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.CommandLineDone());
  }

  void CommandLineJobThatDoesNotLoadDoesNotRun_data() {
    // Arguments: "job" a file that loads (one 32 x 24 picture), "missing" a
    // name without a file, "picture" a file that is no parameter set.
    QTest::addColumn<QStringList>("arguments");
    // With /Q in the arguments the dialog ends even if the job did not load; without it the form
    // stays open for the user.
    QTest::addColumn<bool>("ends");  // the command line ends the dialog
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<int>("loadFailedBoxes");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("named");  // the file standard error names, if any
    QTest::newRow("typo with /P /Q") << QStringList{"missing", "/P", "/Q"} << true << int(kJobNotLoadedStatus)
                                     << 0 << 0 << "missing";
    QTest::newRow("picture with -p -q")
        << QStringList{"picture", "-p", "-q"} << true << int(kJobNotLoadedStatus) << 0 << 0 << "picture";
    QTest::newRow("/Q before the job")
        << QStringList{"/Q", "missing", "/P"} << true << int(kJobNotLoadedStatus) << 0 << 0 << "missing";
    // The first /P makes one picture from the good job. The failed load then keeps the second /P
    // from running that job again, and the exit status still reports the failure.
    QTest::newRow("a good job, then a typo: one run, then the end")
        << QStringList{"job", "/P", "missing", "/P", "/Q"} << true << int(kJobNotLoadedStatus) << 0 << 1
        << "missing";
    // Without /Q someone is there to see the box; the second /P must not show it again for the
    // same failed load.
    QTest::newRow("attended: the box, once")
        << QStringList{"missing", "/P", "/P"} << false << 0 << 1 << 0 << "missing";
    // A later successful load wipes out the earlier failure: one picture, status 0 and no
    // complaint.
    QTest::newRow("a later file that loads runs")
        << QStringList{"missing", "job", "/P", "/Q"} << true << 0 << 0 << 1 << "";
    // A failed load is reported only when a run is asked for, so without /P there is neither a box
    // nor a line on standard error.
    QTest::newRow("no /P: silence as before")
        << QStringList{"missing", "picture"} << false << 0 << 0 << 0 << "";
  }

  void CommandLineJobThatDoesNotLoadDoesNotRun() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ends);
    QFETCH(int, exitStatus);
    QFETCH(int, loadFailedBoxes);
    QFETCH(int, pictures);
    QFETCH(QString, named);
    TestFolder folder;
    ScriptedPrompts prompts;
    QVERIFY(WriteSmallJob(folder.Path("job.kvp")));
    QFile picture(folder.Path("picture.bmp"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    // The length 6 is given because the literal holds zero bytes, at the first of which a plain
    // conversion would stop. With the 64 zeros the file has 70 bytes.
    picture.write(QByteArray("BM6\x10\0\0", 6) + QByteArray(64, '\0'));
    picture.close();
    const QMap<QString, QString> paths = {{"job", folder.Path("job.kvp")},
                                          {"missing", folder.Path("jbo.kvp")},
                                          {"picture", folder.Path("picture.bmp")}};
    // Names found in the map become full paths, while options such as /P are not in it and fall
    // back to themselves.
    for (QString& argument : arguments) argument = paths.value(argument, argument);

    // Set up before the dialog is built, so that complaints from its construction and from
    // OnInitDialog are both caught.
    CapturedStandardError standardError;
    MainDialog dialog(TestRuns(), TestPictureParts(), arguments);
    // Called directly instead of DoModal, which would wait for a user in the rows where the dialog
    // stays open. The runs asked for by /P are over when it returns.
    dialog.OnInitDialog();
    // Only lines with the program's own prefix count, so other output on standard error does not
    // upset the comparison.
    const QStringList complaints = standardError.Text().split('\n').filter(QRegularExpression("^drovik: "));

    QCOMPARE(!dialog.isVisible(), ends);
    QCOMPARE(dialog.ExitStatus(), exitStatus);
    int boxes = 0;
    for (const auto& shown : prompts.messages) {
      QCOMPARE(shown.text, QString("Load Failed!"));  // no other message, no quit question
      QCOMPARE(shown.icon, QMessageBox::Critical);
      ++boxes;
    }
    QCOMPARE(boxes, loadFailedBoxes);
    // The folder already lists picture.bmp, so a row expecting 0 pictures finds 1 file and a row
    // expecting 1 finds 2.
    QCOMPARE(folder.Pictures().size() - 1, pictures);  // the picture file itself is there
    if (named.isEmpty()) {
      QCOMPARE(complaints, QStringList());
    } else {
      // Exactly one complaint, even where /P is given twice; the size check also makes
      // complaints[0] valid.
      QCOMPARE(complaints.size(), 1);
      QVERIFY2(complaints[0].contains(paths[named]), qPrintable(complaints[0]));
      QVERIFY2(
          complaints[0].contains(named == "missing" ? "No such file or directory" : "Holds no parameter set"),
          qPrintable(complaints[0]));
    }
    // A failed load leaves the form as it was: -1, its default, if nothing loaded, or the 1 from
    // job.kvp, which also survives the later typo in the row with both.
    QCOMPARE(dialog.form.maximumNumber, pictures > 0 ? 1 : -1);
    QVERIFY(TestStatusWindow() == nullptr);
  }

  void MinimizingTheStatusWindowMinimizesTheMainDialog() {
    TestFolder folder;
    ScriptedPrompts prompts;
    OpenDialog open;
    open.SetLevel(kIdScreenLevel, 1);
    bool hidden = false, mainMinimized = false, pending = false, deactivationIgnored = false;
    bool restored = false, ranOn = false;
    When([] { return RunUnderWay(); },
         [&] {
           StatusWindow* window = TestStatusWindow();
           // The state change reaches changeEvent within this call, which goes through OnSize to
           // hide the window and emit Minimized. The flags below can therefore be read at once,
           // without waiting.
           window->setWindowState(Qt::WindowMinimized);  // as the window manager does
           hidden = !window->isVisible();
           mainMinimized = open.dialog.isMinimized();
           pending = open.dialog.restorePending;
           // Losing activation must not bring the window back; only activating the form again,
           // further down, may do that.
           open.dialog.OnActivate(false);
           deactivationIgnored = !window->isVisible() && open.dialog.restorePending;
           const int linesBefore = window->List()->Count();
           // The waiting also handles events, which lets the worker's blocked AppendMessage calls
           // through; the hidden window goes on collecting lines.
           QTRY_VERIFY(window->List()->Count() > linesBefore);  // the run goes on meanwhile
           QApplication::setActiveWindow(&open.dialog);
           restored = !open.dialog.restorePending && window->isVisible() && !window->isMinimized() &&
                      !open.dialog.isMinimized();
           ranOn = window->running && window->List()->Line(0).startsWith("Durediv");
           // Takes the same path as the button. The run has no limit, so without this
           // GenerateFromForm below would never return.
           window->OnCancel();
         });
    CloseWhenOver(nullptr);
    open.dialog.GenerateFromForm();
    QVERIFY(hidden);
    QVERIFY(mainMinimized);
    QVERIFY(pending);
    QVERIFY(deactivationIgnored);
    QVERIFY(restored);
    QVERIFY(ranOn);
  }

  void LogLiesAtTheLogPathOrIsSkipped() {
    TestFolder folder;
    ScriptedPrompts prompts;
    {
      // Opened in a block of its own so that this dialog is gone before the second one is created.
      OpenDialog open;
      open.Set(kIdMaximumNumber, "1");
      open.SetLevel(kIdDiskLevel, 1);
      CloseWhenOver(nullptr);
      open.dialog.GenerateFromForm();
    }
    QFile log(folder.Path("OmbrithLog.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY(text.startsWith("Durediv Ededovovu 1.6 Starting Up On "));
    QVERIFY(text.contains("Program generated 1 fractal(s)\n"));

    // A log that cannot be opened: the run goes on and lists everything.
    TestRuns().SetLogPath(folder.Path("no-such-folder/OmbrithLog.txt").toStdString());
    OpenDialog open;
    open.Set(kIdMaximumNumber, "1");
    // The first run's picture is still in the folder, so this one gets a name of its own to be
    // told apart by.
    open.Set(kIdOutputFile, "second");
    QStringList lines;
    CloseWhenOver(&lines);
    open.dialog.GenerateFromForm();
    QVERIFY(lines.contains("Program generated 1 fractal(s)"));
    QVERIFY(folder.Pictures().contains("second"));
  }
};

DROVIK_GUI_TEST_MAIN(StatusWindowTest)
#include "status_window_test.moc"
