// The main dialog as the user meets it: the defaults, the form's layout, the
// data exchange and its failure rule, parameter-set files through the
// buttons, the file pickers, messages from the command line, and the gallery
// it opens with what the application hands its picture windows.
#include "windowed/form/main_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_names.h"
#include "windowed/app/windowed_app.h"
#include "windowed/form/data_exchange.h"
#include "windowed/picture_windows/gallery_window.h"
#include "windowed/pictures/form_picture.h"
#include "windowed/pictures/picture_info.h"
#include "windowed/pictures/written_maps.h"
#include "windowed/run/generation.h"
#include "windowed/test_support/environment_value.h"
#include "windowed/test_support/gui_test_support.h"

namespace {

// Looks a control up by the object name ControlName gives its id, and by its class: a control of
// the right name but of another class counts as missing too. With T left out any widget will do,
// which is enough for checks of geometry, focus and tab order. The pointer is not null on return,
// since qFatal ends the program first, so callers use it unchecked.
template <typename T = QWidget>
T* Control(QWidget& dialog, int id) {
  T* control = dialog.findChild<T*>(ControlName(id));
  if (control == nullptr) qFatal("no control %d", id);
  return control;
}

QLineEdit* Edit(QWidget& dialog, int id) { return Control<QLineEdit>(dialog, id); }

// Goes by the title the user sees, not by an object name; the first group box with that exact
// title wins, and a missing one ends the program as in Control.
QGroupBox* Group(QWidget& dialog, const QString& title) {
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
    if (group->title() == title) return group;
  qFatal("no group %s", qPrintable(title));
}

// A file that cannot be opened gives the text "(missing)", so that a failed comparison tells an
// absent file from one that is there but empty.
QByteArray FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Milliseconds, so two minutes. It is a limit and not a delay: the QTRY checks that take it go on
// as soon as their condition holds.
constexpr int kLongWait = 120000;

constexpr const char* kDefaultsFile = "-5\n-5\n5\n5\n0\n0\n1\n0\n0\n2\n-1\n\n0\n480\n640\n\n0\n\n";

/// Initialises dialog, shows it and waits until it is the active window.
bool ShowActive(MainDialog& dialog) {
  // With no arguments OnInitDialog leaves the dialog hidden, so it has to be shown here before it
  // can become active.
  dialog.OnInitDialog();
  dialog.show();
  // Key presses with Alt reach the form's mnemonics, and QApplication::focusWidget() names a
  // control of the form, only while its window is the active one. The tests of mnemonics therefore
  // go on only if the wait below succeeds.
  QApplication::setActiveWindow(&dialog);
  return QTest::qWaitForWindowActive(&dialog);
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name, which then runs once per row. ScriptedPrompts stands in for the user:
// it records messages and file dialogs and answers the dialogs from its paths. Tests that need the
// real boxes call Use(nullptr) instead. The dialogs are made anew in each test, while the runs
// from TestRuns() outlive them.
class MainDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and each data row. Some tests arm CloseWhenOver
  // for a run that must not start, and others arm When for a window that might not appear; what is
  // still waiting must not act on the windows of the next test.
  void cleanup() { CancelPendingActions(); }

  // Checks the defaults twice, as texts and boxes on the form and as members, because OnInitDialog
  // has to set the members and also show them.
  void DefaultsAtFirstOpen() {
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    QCOMPARE(dialog.form, FormValues{});  // nothing but zeros before initialisation
    dialog.OnInitDialog();
    QCOMPARE(dialog.windowTitle(), QString("Ombrith for Windows"));
    // The expected texts are written out and not formatted from DefaultFormValues(), so a change
    // in how numbers are shown is noticed as well: the bound 5 must appear as "5", without
    // decimals.
    const struct {
      int id;
      const char* text;
    } edits[] = {{kIdTopBound, "5"},       {kIdLeftBound, "-5"},     {kIdRightBound, "5"},
                 {kIdBottomBound, "-5"},   {kIdWidth, "640"},        {kIdHeight, "480"},
                 {kIdMaximumNumber, "-1"}, {kIdSpecificFractal, ""}, {kIdOutputFile, ""},
                 {kIdColormapFile, ""}};
    for (const auto& e : edits) QCOMPARE(Edit(dialog, e.id)->text(), QString(e.text));
    // The PNG box is not in this list: its state comes from the settings file and not from the
    // form's defaults.
    for (int id : {kIdMatlabBox, kIdInfoBox, kIdLimitBox, kIdOutputToFileBox, kIdColormapBox})
      QVERIFY(!Control<QCheckBox>(dialog, id)->isChecked());
    QVERIFY(Control<QCheckBox>(dialog, kIdRandomBox)->isChecked());
    QCOMPARE(Control<QComboBox>(dialog, kIdDiskLevel)->currentText(), QString("0"));
    QCOMPARE(Control<QComboBox>(dialog, kIdScreenLevel)->currentText(), QString("2"));
    QCOMPARE(dialog.form, DefaultFormValues());
    QVERIFY(prompts.messages.empty());
    QVERIFY(!dialog.isVisible());  // no command line: shown only by its modal run
  }

  // Each row spoils one field, and the last row a second one that the exchange reaches later. The
  // messages differ by kind of field: bounds take a number, the maximum a whole number, width and
  // height a whole number of 0 or more.
  void FieldThatDoesNotReadIsReportedAndNoMemberChanges_data() {
    QTest::addColumn<int>("badField");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<int>("laterBadField");  // 0: none
    QTest::addColumn<QString>("message");
    // Exchange order: bottom, left, right, top, boxes, levels, maximum,
    // output-to-file box, height, width, then the texts.
    QTest::newRow("bottom bound, first of all")
        << int(kIdBottomBound) << "x" << 0 << "Enter a number in this field.";
    // 1.5 is a number but not a whole one. A negative value would be fine here, as the default of
    // -1 shows, so the message does not ask for 0 or more.
    QTest::newRow("maximum number") << int(kIdMaximumNumber) << "1.5" << 0
                                    << "Enter a whole number in this field.";
    QTest::newRow("negative height") << int(kIdHeight) << "-1" << 0
                                     << "Enter a whole number of 0 or more in this field.";
    QTest::newRow("width abc") << int(kIdWidth) << "abc" << 0
                               << "Enter a whole number of 0 or more in this field.";
    // An empty field does not count as 0; it is refused like any other text that is no number.
    QTest::newRow("empty width") << int(kIdWidth) << "" << 0
                                 << "Enter a whole number of 0 or more in this field.";
    // Top comes first in the Tab order, bottom first in the exchange.
    QTest::newRow("bottom reported before top")
        << int(kIdBottomBound) << "y" << int(kIdTopBound) << "Enter a number in this field.";
  }

  // Fills several fields with good values that differ from the defaults, spoils one and reads the
  // form. In the row "width abc" the exchange has already read left -2, top 1 and height 24 when
  // the width fails, yet the members must still be -5, 5 and 480.
  void FieldThatDoesNotReadIsReportedAndNoMemberChanges() {
    QFETCH(int, badField);
    QFETCH(QString, badText);
    QFETCH(int, laterBadField);
    QFETCH(QString, message);
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    Edit(dialog, kIdTopBound)->setText("1");
    Edit(dialog, kIdLeftBound)->setText("-2");
    Edit(dialog, kIdHeight)->setText("24");
    Edit(dialog, kIdWidth)->setText("32");
    Edit(dialog, kIdSpecificFractal)->setText("NEW");
    Control<QCheckBox>(dialog, kIdInfoBox)->setChecked(true);
    if (laterBadField != 0) Edit(dialog, laterBadField)->setText("z");
    // Set last, so that it replaces the good text given to the same field above: in the row
    // "negative height" the 24 becomes -1.
    Edit(dialog, badField)->setText(badText);
    QVERIFY(!dialog.UpdateData(true));
    // One message even when two fields are bad, since reading stops at the first that fails.
    QCOMPARE(prompts.messages.size(), size_t{1});
    QCOMPARE(prompts.messages[0].text, message);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    // Asks the dialog and not the application: this dialog is never shown, so the application has
    // no focus widget here, while a window remembers which of its children was given the focus.
    QCOMPARE(dialog.focusWidget(), Edit(dialog, badField));
    QCOMPARE(Edit(dialog, badField)->text(), badText);  // what the user typed stays
    QCOMPARE(Edit(dialog, kIdSpecificFractal)->text(), QString("NEW"));
    // All or nothing: not even the fields before the bad one are taken.
    QCOMPARE(dialog.form, DefaultFormValues());
  }

  // The command is the id of the button to click. 0 stands for UseViewInForm, which a viewer calls
  // and which has no button on this form.
  void AFieldThatDoesNotReadEndsTheCommand_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Generate!") << int(kIdGenerate);
    QTest::newRow("Save Parameter Set") << int(kIdSaveParameterSet);
    QTest::newRow("Browse... for the output file") << int(kIdBrowseOutput);
    QTest::newRow("Browse... for the colormap") << int(kIdBrowseColormap);
    QTest::newRow("Use in Form of a viewer") << 0;
  }

  // Whatever command reads the form, a field that does not read must stop it before any effect: no
  // run, no file dialog, no file written, and neither the members nor the run settings changed.
  void AFieldThatDoesNotReadEndsTheCommand() {
    QFETCH(int, command);
    TestFolder folder;
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    dialog.show();
    // A copy taken before the command, so that the settings can be compared afterwards. They
    // belong to the shared runs and may hold what an earlier test left, so fixed values would not
    // do.
    const EngineSettings before = TestRuns().Settings();
    // The run before, then a new code, a new height and an empty width.
    Control<QCheckBox>(dialog, kIdRandomBox)->setChecked(false);
    // Code, height and output name all differ from the defaults, so a command that took over part
    // of the form would show in the members or in the settings compared below.
    Edit(dialog, kIdSpecificFractal)->setText("KJNXBNCBWHEQ");
    Edit(dialog, kIdHeight)->setText("30");
    // The exchange reads the height before the width, so the 30 has been read by the time this
    // empty field fails.
    Edit(dialog, kIdWidth)->clear();
    Edit(dialog, kIdOutputFile)->setText("typed");
    // An answer for a file dialog that should not open. If Save Parameter Set asked for a name
    // after all, it would get this one, and the check for chosen.kvp would find the file.
    prompts.paths = {folder.Path("chosen.kvp")};
    CloseWhenOver(nullptr);  // should a run start after all
    if (command == 0) {
      // The picture is complete and could be used; the refusal comes from the form's empty width
      // alone.
      QVERIFY(!dialog.UseViewInForm(FormPicture{"UIESNULXLARA", {-1, 1, 1, -1, 40, 30}, "", ""}));
    } else {
      QTest::mouseClick(Control<QPushButton>(dialog, command), Qt::LeftButton);
    }
    QCOMPARE(prompts.messages.size(), size_t{1});  // the warning, no quit question
    QCOMPARE(prompts.messages[0].text, QString("Enter a whole number of 0 or more in this field."));
    // The form is read before a file dialog opens, so the user is not asked for a name that could
    // not be used.
    QVERIFY(prompts.fileDialogs.empty());
    QCOMPARE(dialog.focusWidget(), Edit(dialog, kIdWidth));
    QCOMPARE(folder.Pictures(), QStringList());
    QVERIFY(!QFileInfo::exists(folder.Path("chosen.kvp")));
    QCOMPARE(dialog.form, DefaultFormValues());
    QCOMPARE(TestRuns().Settings().specificCode, before.specificCode);
    QCOMPARE(TestRuns().Settings().height, before.height);
    QCOMPARE(TestRuns().Settings().width, before.width);
    QCOMPARE(TestRuns().Settings().outputName, before.outputName);
    QVERIFY(TestRuns().Settings().randomMode == before.randomMode);
    // What was typed is all still there, to be corrected.
    QCOMPARE(Edit(dialog, kIdSpecificFractal)->text(), QString("KJNXBNCBWHEQ"));
    QCOMPARE(Edit(dialog, kIdHeight)->text(), QString("30"));
    QCOMPARE(Edit(dialog, kIdOutputFile)->text(), QString("typed"));
    QVERIFY(!Control<QCheckBox>(dialog, kIdRandomBox)->isChecked());
  }

  // The same fault with and without somebody to answer: without /Q a message is shown and the
  // dialog stays, with /Q the program must end by itself and say why.
  void ACommandLineRunWhoseFormDoesNotReadDoesNotStart_data() {
    QTest::addColumn<bool>("quit");
    QTest::newRow("/P: the warning is shown") << false;
    QTest::newRow("/P /Q: one line on standard error, exit status 1") << true;
  }

  // Option P reads the form like the Generate! button does, so a field that does not read must
  // keep the run from starting here as well.
  void ACommandLineRunWhoseFormDoesNotReadDoesNotStart() {
    QFETCH(bool, quit);
    // A form whose Width never reads (a parameter-set file always shows
    // values that read back, so a dialog of the test's own stands in).
    struct BadWidth : MainDialog {
      using MainDialog::MainDialog;
      // Lets the real exchange go first, then reports the width as bad, but only when the form is
      // being read. Showing values still works, so OnInitDialog can put the defaults on the form
      // before it comes to /P.
      void DoDataExchange(DataExchange& dx) override {
        MainDialog::DoDataExchange(dx);
        if (dx.SaveAndValidate()) dx.Fail(findChild<QLineEdit*>(ControlName(kIdWidth)), "Bad width.");
      }
    };
    TestFolder folder;
    ScriptedPrompts prompts;
    // Created before the dialog, because the line is written while OnInitDialog processes the
    // arguments.
    CapturedStandardError standardError;
    QStringList arguments = {"/P"};
    // /Q comes after /P on purpose. The failure happens at /P, before /Q has its turn, yet it must
    // already be treated as unattended.
    if (quit) arguments << "/Q";
    BadWidth dialog(TestRuns(), TestPictureParts(), arguments);
    CloseWhenOver(nullptr);  // should a run start after all
    dialog.OnInitDialog();
    QCOMPARE(folder.Pictures(), QStringList());
    // With /Q a message box would wait for ever, so there must be none; the reason goes to
    // standard error and the exit status tells the caller.
    if (quit) {
      QVERIFY(prompts.messages.empty());
      QCOMPARE(dialog.ExitStatus(), kJobNotLoadedStatus);
      QCOMPARE(standardError.Text(),
               QString("drovik: the form's field Width does not read: Bad width. The run is not started.\n"));
    } else {
      // Without /Q the exit status stays 0 and the dialog stays open, so that the user can correct
      // the field and generate.
      QCOMPARE(prompts.messages.size(), size_t{1});
      QCOMPARE(prompts.messages[0].text, QString("Bad width."));
      QCOMPARE(dialog.ExitStatus(), 0);
      QVERIFY(dialog.isVisible());
      QCOMPARE(standardError.Text(), QString());
    }
  }

  // Follows the PNG box through two dialogs, the second standing for the next start of the
  // program: only the settings file carries the choice from one to the other.
  void PngChoiceIsRememberedApartFromTheFormAndRunsKeepTheExactMap() {
    TestFolder folder;
    // Points the settings at the test's own folder, so that the result does not depend on the
    // settings of whoever runs the tests, and those are not changed.
    const EnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(folder.Path("config")).constData());
    const QString settings = folder.Path("config/drovik/drovik.conf");
    ScriptedPrompts prompts;
    // A specific run of a map whose name rounds a coefficient ("G" as "F").
    auto run = [&](MainDialog& dialog) {
      // The test has already initialised the dialog when it calls run, so this is a second time:
      // the defaults return, the PNG box is read from the settings file again, and the fields
      // below are filled from that state.
      dialog.OnInitDialog();
      dialog.show();
      Control<QCheckBox>(dialog, kIdRandomBox)->setChecked(false);
      Edit(dialog, kIdSpecificFractal)->setText("FGFGMMMMMMMM");
      Edit(dialog, kIdWidth)->setText("32");
      Edit(dialog, kIdHeight)->setText("24");
      // Has to be armed before the run, since GenerateFromForm returns only when the status window
      // has closed.
      CloseWhenOver(nullptr);
      // A failed check inside a lambda leaves only the lambda. The test is marked as failed but
      // goes on with the lines after the call.
      QVERIFY(dialog.GenerateFromForm());
    };
    {
      // Off until asked for: runs write bitmaps, as the form always has.
      MainDialog dialog(TestRuns(), TestPictureParts(), {});
      dialog.OnInitDialog();
      QVERIFY(!Control<QCheckBox>(dialog, kIdPngBox)->isChecked());
      QVERIFY(!QFileInfo::exists(settings));  // nothing stored unasked
      run(dialog);
      // The name is not the code that was typed: the first four letters FGFG come out as EFEF. The
      // bitmap's name alone therefore does not give the map back.
      QCOMPARE(folder.Pictures(), QStringList{"EFEFMMMMMMMM.BMP"});
      // Checked by its mnemonic: remembered, and the parameter set is as it was.
      QApplication::setActiveWindow(&dialog);
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      // Starts from another control, so that it is Alt+F that reaches the box and not a key
      // pressed on the box itself.
      Control(dialog, kIdTopBound)->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
      // A button pressed by its mnemonic is released a moment later, from the event loop, so the
      // box is not checked yet when keyClick returns.
      QTRY_VERIFY_WITH_TIMEOUT(Control<QCheckBox>(dialog, kIdPngBox)->isChecked(), kLongWait);
      QCOMPARE(FileText(settings), QByteArray("form.png=1\n"));
      prompts.paths = {folder.Path("job.kvp")};
      QTest::mouseClick(Control<QPushButton>(dialog, kIdSaveParameterSet), Qt::LeftButton);
      // Still eighteen lines, as without the box: the choice is not part of a parameter set.
      QCOMPARE(FileText(folder.Path("job.kvp")).count('\n'), 18);
    }
    // Takes the first run's bitmap away, so that the list of pictures after the second run holds
    // just the PNG. The check also shows that the bitmap was still there.
    QVERIFY(QFile::remove(folder.Path("EFEFMMMMMMMM.BMP")));
    {
      // The next start: checked, loading a parameter set leaves it so, and
      // the run's PNG keeps the exact map.
      MainDialog dialog(TestRuns(), TestPictureParts(), {});
      // Nothing but the settings file links this dialog to the one before, which is gone by now.
      dialog.OnInitDialog();
      QVERIFY(Control<QCheckBox>(dialog, kIdPngBox)->isChecked());
      QVERIFY(dialog.LoadParameterSet(folder.Path("job.kvp")));
      QVERIFY(Control<QCheckBox>(dialog, kIdPngBox)->isChecked());
      run(dialog);
      QCOMPARE(folder.Pictures(), QStringList{"EFEFMMMMMMMM.PNG"});
      // The file's name still says EFEF, so the exact code expected below can come only from what
      // the PNG itself holds.
      const PictureInfo info =
          ReadPictureInfo(QFile::encodeName(folder.Path("EFEFMMMMMMMM.PNG")).toStdString(), nullptr);
      QCOMPARE(info.kind, PictureInfo::Kind::kMap);
      QCOMPARE(info.code, std::string("FGFGMMMMMMMM"));  // the exact map, with no memory of the run
      QVERIFY(!info.viewAssumed);
      QCOMPARE(info.text.frame.width, 32);
      // Cleared again: remembered.
      QTest::mouseClick(Control<QCheckBox>(dialog, kIdPngBox), Qt::LeftButton);
      QCOMPARE(FileText(settings), QByteArray("form.png=0\n"));
    }
  }

  // Saves the defaults and then a changed form, disturbs the form and loads both files back, with
  // the buttons the user would press.
  void SavedDefaultsAreTheEighteenLinesAndLoadBack() {
    TestFolder folder;
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    // The scripted answer to the next file dialog. It is set again before each click, because a
    // click uses its path up.
    prompts.paths = {folder.Path("defaults.kvp")};
    QTest::mouseClick(Control<QPushButton>(dialog, kIdSaveParameterSet), Qt::LeftButton);
    // Compares addresses: the button must ask with this very dialog description and not with one
    // that merely looks like it.
    QCOMPARE(prompts.fileDialogs.back(), &kSaveParameterSetDialog);
    QCOMPARE(FileText(folder.Path("defaults.kvp")), QByteArray(kDefaultsFile));

    const QString output = folder.Path("My Pictures/a b.bmp");
    // A path with spaces, both in the folder and in the name, must come back whole from its line
    // of the file.
    Edit(dialog, kIdOutputFile)->setText(output);
    // More digits than the form keeps, so that the rounding shows when the value comes back.
    Edit(dialog, kIdTopBound)->setText("0.123456789");
    Control<QCheckBox>(dialog, kIdColormapBox)->setChecked(true);
    Control<QComboBox>(dialog, kIdScreenLevel)->setCurrentIndex(1);
    prompts.paths = {folder.Path("job.kvp")};
    QTest::mouseClick(Control<QPushButton>(dialog, kIdSaveParameterSet), Qt::LeftButton);

    // Typed but not stored: loading replaces it.
    Edit(dialog, kIdOutputFile)->clear();
    Edit(dialog, kIdTopBound)->setText("9");
    Control<QCheckBox>(dialog, kIdColormapBox)->setChecked(false);
    Control<QComboBox>(dialog, kIdScreenLevel)->setCurrentIndex(0);
    prompts.paths = {folder.Path("job.kvp")};
    QTest::mouseClick(Control<QPushButton>(dialog, kIdLoadParameterSet), Qt::LeftButton);
    QCOMPARE(prompts.fileDialogs.back(), &kLoadParameterSetDialog);
    QCOMPARE(Edit(dialog, kIdOutputFile)->text(), output);
    // 0.123456789 returns with six significant digits, as 0.123457.
    QCOMPARE(Edit(dialog, kIdTopBound)->text(), QString("0.123457"));
    QVERIFY(Control<QCheckBox>(dialog, kIdColormapBox)->isChecked());
    QCOMPARE(Control<QComboBox>(dialog, kIdScreenLevel)->currentIndex(), 1);

    // Loading the file of defaults must undo every change made above, the two empty texts
    // included, or the members would not equal the defaults again.
    prompts.paths = {folder.Path("defaults.kvp")};
    QTest::mouseClick(Control<QPushButton>(dialog, kIdLoadParameterSet), Qt::LeftButton);
    QCOMPARE(dialog.form, DefaultFormValues());
    QVERIFY(prompts.messages.empty());
  }

  // Lets a save and a load fail, each with its own message, then presses the four buttons that ask
  // for a file and cancels each time, which must give no message at all.
  void FailedSaveAndLoadAreReportedAndCancelDoesNothing() {
    TestFolder folder;
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    Edit(dialog, kIdTopBound)->setText("7");
    // Used in the order of the clicks: the save gets a name in a folder that does not exist, the
    // load a file that does not exist.
    prompts.paths = {folder.Path("no-folder/x.kvp"), folder.Path("missing.kvp")};
    QTest::mouseClick(Control<QPushButton>(dialog, kIdSaveParameterSet), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(dialog, kIdLoadParameterSet), Qt::LeftButton);
    QCOMPARE(prompts.messages.size(), size_t{2});
    QCOMPARE(prompts.messages[0].text, QString("Save Failed!"));
    QCOMPARE(prompts.messages[1].text, QString("Load Failed!"));
    for (const auto& shown : prompts.messages) {
      QCOMPARE(shown.icon, QMessageBox::Critical);
      QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(Edit(dialog, kIdTopBound)->text(), QString("7"));  // the form unchanged

    for (int id : {kIdSaveParameterSet, kIdLoadParameterSet, kIdBrowseOutput, kIdBrowseColormap})
      QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton);  // all cancelled
    // Still the two messages from before: a cancelled file dialog is no failure.
    QCOMPARE(prompts.messages.size(), size_t{2});
    QCOMPARE(Edit(dialog, kIdOutputFile)->text(), QString());
    QCOMPARE(Edit(dialog, kIdColormapFile)->text(), QString());
    QCOMPARE(folder.Pictures(), QStringList());
  }

  // Offers the Load button two files that exist and can be opened but hold no parameter set, so
  // the refusal has to come from what is in them.
  void PictureOrEmptyFileIsNoParameterSet() {
    TestFolder folder;
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    Edit(dialog, kIdTopBound)->setText("7");
    Edit(dialog, kIdWidth)->setText("33");
    const struct {
      const char* name;
      // The length is given because the bytes contain zeros: made from the text alone, the array
      // would end at the first zero, after 8 of the 16 bytes.
      QByteArray bytes;
    } files[] = {{"picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                 {"empty.kvp", QByteArray()}};
    for (const auto& f : files) {
      QFile file(folder.Path(f.name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(f.bytes);
      // Closed before the click, so that the bytes are on disk when the dialog reads the file.
      file.close();
      prompts.paths.push_back(file.fileName());
      QTest::mouseClick(Control<QPushButton>(dialog, kIdLoadParameterSet), Qt::LeftButton);
    }
    QCOMPARE(prompts.messages.size(), size_t{2});
    for (const auto& shown : prompts.messages) {
      QCOMPARE(shown.text, QString("Load Failed!"));
      QCOMPARE(shown.icon, QMessageBox::Critical);
    }
    // What was typed is still there: the form was not shown again.
    QCOMPARE(Edit(dialog, kIdTopBound)->text(), QString("7"));
    QCOMPARE(Edit(dialog, kIdWidth)->text(), QString("33"));
    // The members are checked apart from the texts: a load that failed half way could have changed
    // them without showing it.
    QCOMPARE(dialog.form, DefaultFormValues());
  }

  // A chosen name goes into the field beside its button and nowhere else.
  void BrowseButtonsFillTheirFields() {
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    // These files need not exist, since scripted answers replace the dialogs and the buttons only
    // copy the name into the field.
    prompts.paths = {"/pictures/out.bmp", "/maps/chroma.map"};
    QTest::mouseClick(Control<QPushButton>(dialog, kIdBrowseOutput), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(dialog, kIdBrowseColormap), Qt::LeftButton);
    QCOMPARE(prompts.fileDialogs[0], &kOutputFileDialog);
    QCOMPARE(prompts.fileDialogs[1], &kColormapFileDialog);
    QCOMPARE(Edit(dialog, kIdOutputFile)->text(), QString("/pictures/out.bmp"));
    QCOMPARE(Edit(dialog, kIdColormapFile)->text(), QString("/maps/chroma.map"));
    // The boxes that go with the fields are left alone.
    QVERIFY(!Control<QCheckBox>(dialog, kIdOutputToFileBox)->isChecked());
    QVERIFY(!Control<QCheckBox>(dialog, kIdColormapBox)->isChecked());
  }

  // Works the real file dialog, because the suffix and the full path are supplied by that dialog
  // and a scripted answer would skip both.
  void OutputFileDialogGivesTheFullPathWithItsExtension() {
    TestFolder folder;
    TestPrompts().Use(nullptr);  // the real file dialog
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    dialog.show();
    bool configured = false;
    // Prepared before the click, which does not return while the modal dialog is open. The action
    // runs meanwhile, from the dialog's own event loop.
    When([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [&] {
           auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
           // The result is kept and checked after the click. A failing check in here would leave
           // the lambda before the accept and so leave the dialog open, with the click still
           // waiting.
           configured = files->acceptMode() == QFileDialog::AcceptSave && files->defaultSuffix() == "bmp" &&
                        files->nameFilters().value(0) == "Bitmaps (*.bmp)" &&
                        files->testOption(QFileDialog::DontUseNativeDialog);
           files->setDirectory(folder.Path(""));
           // Typed without an extension; the default suffix makes it pic.bmp, in the folder set
           // above.
           files->selectFile("pic");
           // Called by name through Qt's meta-object system, because accept is protected in
           // QFileDialog.
           QMetaObject::invokeMethod(files, "accept");
         });
    QTest::mouseClick(Control<QPushButton>(dialog, kIdBrowseOutput), Qt::LeftButton);
    // Also fails when the file dialog did not open at all, since the action that sets the flag has
    // then not run.
    QVERIFY(configured);
    QCOMPARE(Edit(dialog, kIdOutputFile)->text(), folder.Path("pic.bmp"));
  }

  // Both buttons ask for a name to save under, so both must refuse a folder that does not exist.
  void SaveDialogsRefuseANameInAMissingFolder_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("Browse... for the output file") << int(kIdBrowseOutput);
    QTest::newRow("Save Parameter Set") << int(kIdSaveParameterSet);
  }

  // Three steps wait for their windows in turn: the file dialog gets a name in a missing folder,
  // the warning is read and answered, and the file dialog, which must still be open, is cancelled.
  void SaveDialogsRefuseANameInAMissingFolder() {
    QFETCH(int, button);
    TestFolder folder;
    TestPrompts().Use(nullptr);  // the real file dialog
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    dialog.show();
    const QString missing = folder.Path("no-such-folder/pic");
    auto fileDialog = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
    QString warning;
    bool stillOpen = false;
    When([&] { return fileDialog() != nullptr; },
         [&] {
           fileDialog()->selectFile(missing);
           QMetaObject::invokeMethod(fileDialog(), "accept");
         });
    // The warning lies over the file dialog and is now the active modal window, which is how this
    // step knows that it has its turn.
    When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [&] {
           auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
           warning = box->text();
           box->button(QMessageBox::Ok)->click();
         });
    // The file dialog alone would not tell this step from the first, as it is the active window in
    // both. Only the warning's text shows that the refusal has happened; without that condition
    // the dialog could be cancelled too early.
    When([&] { return !warning.isEmpty() && fileDialog() != nullptr; },
         [&] {
           stillOpen = fileDialog()->isVisible();
           fileDialog()->reject();
         });
    QTest::mouseClick(Control<QPushButton>(dialog, button), Qt::LeftButton);
    QVERIFY2(warning.contains("The folder " + folder.Path("no-such-folder") + " does not exist"),
             qPrintable(warning));
    QVERIFY(stillOpen);
    // Holds for both rows: the refused name does not reach the output field, and saving a
    // parameter set does not touch that field anyway.
    QCOMPARE(Edit(dialog, kIdOutputFile)->text(), QString());
    QVERIFY(!QFileInfo::exists(folder.Path("no-such-folder")));
  }

  // Four arguments but two messages: an unknown option and a bare "-" are reported, while the two
  // names of missing files, one with its folder and one without, are passed over silently.
  void CommandLineReportsBadOptionsAndSkipsMissingFiles() {
    TestFolder folder;
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {"/x", "-", folder.Path("missing.kvp"), "missing.kvp"});
    dialog.OnInitDialog();
    QVERIFY(dialog.isVisible());  // shown before its arguments are processed
    QCOMPARE(prompts.messages.size(), size_t{2});
    QCOMPARE(prompts.messages[0].text, QString("Bad Command Line Argument >/x<"));
    QCOMPARE(prompts.messages[1].text, QString("Bad Command Line Argument >-<"));
    for (const auto& shown : prompts.messages) {
      QCOMPARE(shown.icon, QMessageBox::NoIcon);
      QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    QCOMPARE(dialog.form, DefaultFormValues());
    // True again after the arguments, although two of them were bad; otherwise later runs would be
    // treated as started from the command line.
    QVERIFY(dialog.CommandLineDone());
  }

  // Uses a bad option as the quickest way to a real message box, whose caption is a text of its
  // own and not the title of the main dialog.
  void RealMessageBoxCarriesTheProgramsCaption() {
    TestPrompts().Use(nullptr);  // the real message box
    QString caption, text;
    // Starts as something other than the expected value, so that NoIcon at the end can only have
    // been read from the box.
    QMessageBox::Icon icon = QMessageBox::Critical;
    // Armed before OnInitDialog, which processes "/z" and does not return until the box is
    // answered.
    When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [&] {
           auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
           caption = box->windowTitle();
           text = box->text();
           icon = box->icon();
           QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
         });
    MainDialog dialog(TestRuns(), TestPictureParts(), {"/z"});
    dialog.OnInitDialog();
    QCOMPARE(caption, QString("Durediv Ededovovu 1.6"));
    QCOMPARE(text, QString("Bad Command Line Argument >/z<"));
    QCOMPARE(icon, QMessageBox::NoIcon);
  }

  // A message box takes its width from its contents, and "Load Failed!" is shorter than the
  // caption, so this text shows whether the box makes room for the caption by itself.
  void RealMessageBoxIsWideEnoughForItsCaption() {
    TestPrompts().Use(nullptr);  // the real message box
    int width = 0, captionWidth = 0, titleBar = 0;
    When([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
         [&] {
           auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
           width = box->width();
           // The caption is drawn by the window manager in a font unknown here; measuring it in
           // bold leaves some margin.
           QFont bold = box->font();
           bold.setBold(true);
           captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
           // The icon and the two buttons are each counted as a square as wide as the title bar is
           // high. With a caption of 150 pixels and a bar of 25, the box must be at least 150 + 3
           // x 25 = 225 wide.
           titleBar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
           QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
         });
    TestPrompts().Message(nullptr, "Load Failed!", QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
    // Shows that the action really ran. If it had not, all three numbers would be 0 and the
    // comparison below would hold without a box.
    QVERIFY(captionWidth > 0);
    // The caption, and beside it room for at least the window manager's
    // icon and its minimize and close buttons.
    QVERIFY2(width >= captionWidth + 3 * titleBar,
             qPrintable(QString("%1 < %2 + 3 x %3").arg(width).arg(captionWidth).arg(titleBar)));
  }

  // The second row shows that the places follow from the font and are not fixed: a 10-point font,
  // for example, becomes one of 15 points.
  void LayoutKeepsTheFormsArrangementWithoutClipping_data() {
    QTest::addColumn<double>("fontScale");
    QTest::newRow("default font") << 1.0;
    QTest::newRow("font half as large again") << 1.5;
  }

  void LayoutKeepsTheFormsArrangementWithoutClipping() {
    QFETCH(double, fontScale);
    const QFont original = QApplication::font();
    QFont font = original;
    font.setPointSizeF(original.pointSizeF() * fontScale);
    // The scaled font is in force only while the constructor runs, and the original is put back
    // before the first check, since a failing check leaves the test and would hand the large font
    // on to the tests that follow.
    QApplication::setFont(font);
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    QApplication::setFont(original);
    dialog.OnInitDialog();

    // Geometry is relative to the parent. The positions can be compared directly, also with those
    // of the group boxes, because the controls are children of the dialog itself and the group
    // boxes are their siblings, not their parents.
    auto at = [&](int id) { return Control(dialog, id)->geometry(); };
    // Bounds: Top above Left and Right, which sit side by side, Bottom below.
    QVERIFY(at(kIdTopBound).bottom() < at(kIdLeftBound).top());
    QCOMPARE(at(kIdLeftBound).top(), at(kIdRightBound).top());
    QVERIFY(at(kIdLeftBound).right() < at(kIdRightBound).left());
    QVERIFY(at(kIdLeftBound).bottom() < at(kIdBottomBound).top());
    for (int id : {kIdTopBound, kIdLeftBound, kIdRightBound, kIdBottomBound})
      QVERIFY(Group(dialog, "Bounds")->geometry().contains(at(id)));
    // Size: Width X Height.
    QLabel* times = nullptr;
    // The sign between the two fields is a label that no id names, so it is found by its text.
    for (QLabel* label : dialog.findChildren<QLabel*>())
      if (label->text() == "X") times = label;
    QVERIFY(times != nullptr);
    QVERIFY(at(kIdWidth).right() < times->geometry().left());
    QVERIFY(times->geometry().right() < at(kIdHeight).left());
    for (int id : {kIdWidth, kIdHeight}) QVERIFY(Group(dialog, "Size")->geometry().contains(at(id)));
    for (int id : {kIdDiskLevel, kIdScreenLevel})
      QVERIFY(Group(dialog, "Logging Levels")->geometry().contains(at(id)));
    // Rows: random and limit boxes, code and maximum, output, colormap.
    QCOMPARE(at(kIdRandomBox).top(), at(kIdLimitBox).top());
    QCOMPARE(at(kIdSpecificFractal).top(), at(kIdMaximumNumber).top());
    // Centres and not tops, as a text field and the button beside it may differ in height.
    QCOMPARE(at(kIdOutputFile).center().y(), at(kIdBrowseOutput).center().y());
    QCOMPARE(at(kIdColormapFile).center().y(), at(kIdBrowseColormap).center().y());
    // "Pictures..." in the Browse buttons' column, above the first of them.
    QCOMPARE(at(kIdPictures).left(), at(kIdBrowseOutput).left());
    QVERIFY(at(kIdPictures).bottom() < at(kIdBrowseOutput).top());
    QVERIFY(at(kIdMaximumNumber).bottom() < at(kIdPictures).top());
    // The button row, left to right, below everything else.
    const int row[] = {kIdLoadParameterSet, kIdSaveParameterSet, kIdQuit, kIdGenerate};
    // Each button must share the top of the first one and begin to the right of the one before it.
    for (int i = 1; i < 4; ++i) {
      QCOMPARE(at(row[i]).top(), at(row[0]).top());
      QVERIFY(at(row[i - 1]).right() < at(row[i]).left());
    }

    // No text clipped, no two controls on top of each other, all inside.
    QList<QWidget*> controls;
    // Group boxes are left out because they surround controls and would count as overlapping them.
    // Only direct children are taken, so inner parts, such as those of a combo box, are not
    // compared with their own control.
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (qobject_cast<QGroupBox*>(w) == nullptr) controls << w;
    for (QWidget* w : controls) {
      // Used only in failure messages. A label may have no object name, and then its text says
      // which one is meant.
      const QString name = w->objectName().isEmpty() ? w->property("text").toString() : w->objectName();
      QVERIFY2(dialog.rect().contains(w->geometry()), qPrintable(name));
      QVERIFY2(w->height() >= w->sizeHint().height() || qobject_cast<QLineEdit*>(w) != nullptr,
               qPrintable(name));
      auto* label = qobject_cast<QLabel*>(w);
      // A label that wraps may be narrower than its text on one line, so what counts is whether it
      // is high enough for the width it got.
      if (label != nullptr && label->wordWrap()) {
        QVERIFY2(w->height() >= w->heightForWidth(w->width()), qPrintable(name));
      } else if (qobject_cast<QLineEdit*>(w) == nullptr) {
        // Text fields are exempt, since they scroll what does not fit.
        QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(name));
      }
      for (QWidget* other : controls) {
        if (other != w)
          QVERIFY2(
              !w->geometry().intersects(other->geometry()),
              qPrintable(name + " overlaps " + other->objectName() + other->property("text").toString()));
      }
    }
    // For a group box the width is what matters here, so that its title is not cut off.
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
      QVERIFY(group->width() >= group->sizeHint().width());
  }

  // The search starts after the control that has the focus, follows the Tab order and goes round
  // at the end. From Disk, Alt+B passes the colormap's Browse..., which has no mnemonic, reaches
  // the end and comes round to Bottom. The last two rows use letters that one control has for
  // itself.
  void SharedMnemonicMovesToTheNextControlWithIt_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("after");
    // Rig&ht and &Height share Alt+H, &Bottom and &Browse... share Alt+B.
    const struct {
      const char* name;
      int before;
      Qt::Key key;
      int after;
    } rows[] = {
        {"Right, Alt+H: Height", kIdRightBound, Qt::Key_H, kIdHeight},
        {"Height, Alt+H: Right, round the form", kIdHeight, Qt::Key_H, kIdRightBound},
        {"Top, Alt+H: Right", kIdTopBound, Qt::Key_H, kIdRightBound},
        {"Width, Alt+H: Height", kIdWidth, Qt::Key_H, kIdHeight},
        {"Generate!, Alt+H: Right, round the form", kIdGenerate, Qt::Key_H, kIdRightBound},
        {"Bottom, Alt+B: Browse...", kIdBottomBound, Qt::Key_B, kIdBrowseOutput},
        {"Browse..., Alt+B: Bottom, round the form", kIdBrowseOutput, Qt::Key_B, kIdBottomBound},
        {"Top, Alt+B: Bottom", kIdTopBound, Qt::Key_B, kIdBottomBound},
        {"Output File, Alt+B: Browse...", kIdOutputFile, Qt::Key_B, kIdBrowseOutput},
        {"Disk, Alt+B: Bottom, round the form", kIdDiskLevel, Qt::Key_B, kIdBottomBound},
        {"Right, Alt+W: Width, a mnemonic of its own", kIdRightBound, Qt::Key_W, kIdWidth},
        {"Height, Alt+T: Top, a mnemonic of its own", kIdHeight, Qt::Key_T, kIdTopBound},
    };
    for (const auto& r : rows) QTest::newRow(r.name) << r.before << int(r.key) << r.after;
  }

  // Gives the focus to one control, presses Alt with a letter and checks where the focus went, for
  // letters that two controls share and for letters that one has alone.
  void SharedMnemonicMovesToTheNextControlWithIt() {
    QFETCH(int, before);
    QFETCH(int, key);
    QFETCH(int, after);
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    QVERIFY(ShowActive(dialog));
    Control(dialog, before)->setFocus();
    // Makes sure of the starting point; from another control the same key could rightly lead
    // elsewhere.
    QCOMPARE(QApplication::focusWidget(), Control(dialog, before));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), Control(dialog, after));
    QVERIFY(prompts.fileDialogs.empty());  // Browse... takes the focus, is not pressed
  }

  // The counterpart of the shared letters: Alt+L belongs to Load Parameter Set alone, so the key
  // must press the button and not just give it the focus.
  void MnemonicOfOneButtonStillPressesIt() {
    ScriptedPrompts prompts;
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    QVERIFY(ShowActive(dialog));
    Control(dialog, kIdRightBound)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    // The press comes from the event loop a moment after the key, so the file dialog is waited
    // for. No path is scripted, so it counts as cancelled and nothing is loaded.
    QTRY_COMPARE_WITH_TIMEOUT(prompts.fileDialogs.size(), size_t{1}, 30000);
    QCOMPARE(prompts.fileDialogs[0], &kLoadParameterSetDialog);
  }

  // Opens the gallery twice on the same bitmap. The first time it must show the exact code and not
  // the rounded one of the file name; the second time it must do so from the thumbnail it made
  // before.
  void GalleryShowsTheRunsExactMapsAndOpenedAgainItsThumbnailsMadeBefore() {
    TestFolder folder;
    // A bitmap a run finished, told as the runs tell the application: its
    // name rounds its map ("EFEFMMMMMMMM").
    PictureOrigin origin;
    origin.written = TestRuns().Hooks().PictureWritten;
    const QString bitmap = RenderSmallPicture("FGFGMMMMMMMM", false, origin);
    // Checked before the gallery opens, so that a wrong caption later is not blamed on the gallery
    // when the map was not recorded in the first place.
    QVERIFY(TestWrittenMaps().Find(QFile::encodeName(bitmap).toStdString()));
    // The file name first, then the exact code.
    const QString exact = QStringLiteral("EFEFMMMMMMMM.BMP\nFGFGMMMMMMMM\n40 x 30");
    // The gallery may be null, so that is tested first. One picture listed and none pending means
    // that the caption is final.
    auto allRead = [](const GalleryWindow* gallery) {
      return gallery != nullptr && gallery->Count() == 1 && gallery->Pending() == 0;
    };

    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnPictures();
    QTRY_VERIFY_WITH_TIMEOUT(allRead(dialog.Gallery()), kLongWait);
    QCOMPARE(dialog.Gallery()->Caption(0), exact);
    ViewerWindow* viewer = dialog.Gallery()->OpenViewer(0);
    // The viewer reads its picture after it has opened, so its info is waited for and not read at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->Info().kind, PictureInfo::Kind::kMap, kLongWait);
    QCOMPARE(viewer->Info().code, std::string("FGFGMMMMMMMM"));
    dialog.Gallery()->close();
    // OnPictures brings an open gallery forward, so the old window must be gone before the next
    // call; only then does a new gallery have to find the thumbnail again.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.Gallery() == nullptr, kLongWait);

    // Only the thumbnail made before shows the file sound now.
    QVERIFY(SpoilKeepingSizeAndTime(bitmap));
    // The file's contents are ruined by now, but its size and time are as before. A gallery that
    // read the file again could not give the same caption.
    dialog.OnPictures();
    QTRY_VERIFY_WITH_TIMEOUT(allRead(dialog.Gallery()), kLongWait);
    QCOMPARE(dialog.Gallery()->Caption(0), exact);
  }

  // Walks the focus chain once round the form, then checks the texts with their mnemonics, and
  // which field each label leads to.
  void TabOrderTextsAndMnemonicsFollowTheForm() {
    MainDialog dialog(TestRuns(), TestPictureParts(), {});
    dialog.OnInitDialog();
    // The order expected from the Tab key. Pictures and the PNG box come last, after Generate!,
    // although Pictures stands higher up on the form.
    const int tabOrder[] = {kIdTopBound,
                            kIdLeftBound,
                            kIdRightBound,
                            kIdBottomBound,
                            kIdWidth,
                            kIdHeight,
                            kIdMatlabBox,
                            kIdInfoBox,
                            kIdRandomBox,
                            kIdLimitBox,
                            kIdSpecificFractal,
                            kIdMaximumNumber,
                            kIdOutputToFileBox,
                            kIdOutputFile,
                            kIdBrowseOutput,
                            kIdDiskLevel,
                            kIdScreenLevel,
                            kIdColormapBox,
                            kIdColormapFile,
                            kIdBrowseColormap,
                            kIdLoadParameterSet,
                            kIdSaveParameterSet,
                            kIdQuit,
                            kIdGenerate,
                            kIdPictures,
                            kIdPngBox};
    QWidget* w = Control(dialog, kIdTopBound);
    for (int id : tabOrder) {
      QCOMPARE(w->objectName(), ControlName(id));
      // The focus chain also holds widgets that Tab does not stop at, such as labels and group
      // boxes; they are stepped over. The loop moves at least once, so the next id is compared
      // with a new widget.
      do {
        w = w->nextInFocusChain();
      } while ((w->focusPolicy() & Qt::TabFocus) == 0);
    }
    QCOMPARE(w->objectName(), ControlName(kIdTopBound));  // and round again

    // A label's mnemonic gives the focus to its buddy, so a label with the right text but the
    // wrong buddy would send the user to another field.
    const struct {
      const char* text;
      int buddy;
    } labels[] = {{"&Top", kIdTopBound},
                  {"L&eft", kIdLeftBound},
                  {"Rig&ht", kIdRightBound},
                  {"&Bottom", kIdBottomBound},
                  {"&Width", kIdWidth},
                  {"&Height", kIdHeight},
                  {"Specific Fr&actal", kIdSpecificFractal},
                  {"Maximum &Number to Generate", kIdMaximumNumber},
                  {"&Output File", kIdOutputFile},
                  {"&Disk", kIdDiskLevel},
                  {"S&creen", kIdScreenLevel}};
    for (const auto& l : labels) {
      QLabel* found = nullptr;
      for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == l.text) found = label;
      QVERIFY2(found != nullptr && found->buddy() == Control(dialog, l.buddy), l.text);
    }
    // The ampersand marks the mnemonic. Use Custom Colormap and the second Browse... have none,
    // and the tests of Alt+B rely on that.
    const struct {
      int id;
      const char* text;
    } buttons[] = {{kIdMatlabBox, "Generate &Matlab Output"},
                   {kIdInfoBox, "Generate &Info File(s)"},
                   {kIdRandomBox, "Generate &Random Fractals"},
                   {kIdLimitBox, "Limit N&umber of Generated Fractals"},
                   {kIdOutputToFileBox, "Output To S&pecific File"},
                   {kIdBrowseOutput, "&Browse..."},
                   {kIdColormapBox, "Use Custom Colormap"},
                   {kIdBrowseColormap, "Browse..."},
                   {kIdLoadParameterSet, "&Load Parameter Set"},
                   {kIdSaveParameterSet, "&Save Parameter Set"},
                   {kIdQuit, "&Quit"},
                   {kIdGenerate, "&Generate!"},
                   {kIdPngBox, "Generate PNG &Files"}};
    // QAbstractButton is the common base of check boxes and push buttons, so one table serves
    // both.
    for (const auto& b : buttons) QCOMPARE(Control<QAbstractButton>(dialog, b.id)->text(), QString(b.text));
    // The default button is the one that Enter presses from a text field.
    QVERIFY(Control<QPushButton>(dialog, kIdGenerate)->isDefault());
    // The mask drops the vertical part of the alignment, which would otherwise make the values
    // differ even when the horizontal part is right.
    QCOMPARE(Edit(dialog, kIdTopBound)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(Edit(dialog, kIdLeftBound)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Edit(dialog, kIdBottomBound)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  }
};

DROVIK_GUI_TEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
