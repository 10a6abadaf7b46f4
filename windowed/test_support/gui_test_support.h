// Shared by the dialog program's GUI tests: scripted answers for message
// boxes and file dialogs, actions taken while a modal loop runs, and a fresh
// working folder per test.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <functional>
#include <vector>

#include "engine/finds/renderer.h"
#include "windowed/picture_windows/picture_window_parts.h"
#include "windowed/widgets/prompts.h"

/// Answers every message box and file dialog from a script and records them.
class ScriptedPrompts : public Prompts {
 public:
  struct Shown {
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
  };

  /// In force for every window made with TestPrompts() while it lives.
  ScriptedPrompts();
  ~ScriptedPrompts() override;

  QMessageBox::StandardButton Message(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override;
  QString FilePath(QWidget* parent, const FileDialogKind& kind) override;

  std::vector<Shown> messages;
  /// Answers in turn; when none is left, the default button.
  std::deque<QMessageBox::StandardButton> answers;
  std::vector<const FileDialogKind*> fileDialogs;
  /// Chosen paths in turn; when none is left, the dialog is cancelled.
  std::deque<QString> paths;
};

/// Runs action on the user-interface thread as soon as condition holds,
/// polling while whatever modal loop is running goes on.
void When(std::function<bool()> condition, std::function<void()> action);
/// Drops the actions whose condition never held; a test's cleanup calls it,
/// so that no action outlives the test whose variables it uses.
void CancelPendingActions();

class Generation;
class StatusWindow;
class WrittenMaps;

/// The runs of the test program's application object, which every dialog a
/// test makes is handed.
Generation& TestRuns();
/// The status window of the run in progress; null when none.
StatusWindow* TestStatusWindow();
/// The prompts of the test program's application object, which every window
/// a test makes is handed: the real dialogs unless a ScriptedPrompts lives.
SwitchablePrompts& TestPrompts();
/// The written maps of the test program's application object, where its runs
/// remember the pictures they finish.
WrittenMaps& TestWrittenMaps();
/// What the test program's application object hands its picture windows (and
/// main dialogs): TestPrompts(), TestWrittenMaps(), its thumbnail cache and
/// Help menu; no settings file and no shared favourites (a test hands its
/// own when it needs them).
PictureWindowParts TestPictureParts();

/// Has the engine write code into the working folder as a 40 x 30 PNG or
/// bitmap; returns the file's absolute path. origin: who hears of it.
QString RenderSmallPicture(const char* code, bool png, const PictureOrigin& origin = {});

/// True once the run's worker has ended its run and the button reads "OK".
bool RunOver();
/// Once the run is over: its list lines into lines (when not null), then the
/// status window closed with its button.
void CloseWhenOver(QStringList* lines);

/// A new temporary folder as the working folder (pictures land there) and as
/// the folder of TestRuns()'s log, for the life of the object.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  QString Path(const QString& name) const;
  /// Files written into the folder, apart from the log and parameter sets.
  QStringList Pictures() const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};

/// Overwrites the file at path with zeros, leaving its size and modification
/// time (to the millisecond) as they were: a reader that goes by those alone
/// takes it for the file it was. False when it could not be done.
bool SpoilKeepingSizeAndTime(const QString& path);

/// Standard error goes to a file for the life of the object.
class CapturedStandardError {
 public:
  CapturedStandardError();
  ~CapturedStandardError();
  /// What was written so far.
  QString Text() const;

 private:
  QTemporaryDir dir_;
  int saved_ = -1;
};

/// Before the application exists: the offscreen platform unless another is
/// asked for, and a runtime folder of the test's own, which holds its
/// configuration folder too.
void PrepareGuiTestEnvironment();

#define DROVIK_GUI_TEST_MAIN(TestClass)     \
  int main(int argc, char** argv) {         \
    PrepareGuiTestEnvironment();            \
    WindowedApp app(argc, argv);            \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
