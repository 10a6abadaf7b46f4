// The application object of drovik: one modal main dialog, and the program
// ends when it closes.
#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>

#include "windowed/run/generation.h"
#include "windowed/widgets/prompts.h"

class WindowedApp : public QApplication {
  Q_OBJECT

 public:
  /// Takes Qt's own options out of the command line; numbers are formatted
  /// the same whatever the user's locale; the log goes beside the program,
  /// or where LogPathFor says when that folder cannot take it.
  WindowedApp(int& argc, char** argv);
  ~WindowedApp() override;

  /// Runs the main dialog with the program's arguments. Returns false: the
  /// program has nothing left to do when the dialog has closed. With
  /// "--gallery [FOLDER]" or "--view FILE" first, opens that window instead,
  /// without the dialog, and returns true: the program runs until it closes.
  bool InitInstance();

  /// The program's exit status once the dialog has closed: not 0 when an
  /// unattended command line could not carry out its job.
  int ExitStatus() const { return exitStatus_; }

  /// The program's runs and the engine they share.
  Generation& Runs() { return runs_; }
  /// What asks the user, for every window of the program.
  SwitchablePrompts& UserPrompts() { return prompts_; }

 private:
  Generation runs_;
  SwitchablePrompts prompts_;
  int exitStatus_ = 0;
  std::unique_ptr<QWidget> window_;  ///< the gallery or viewer of --gallery or --view
};

/// Exit status when --view names no file.
constexpr int kUsageStatus = 2;
