// What the Save Picture and Make Video dialogs share: a file written by a
// job on a thread of its own (DialogJob), at a size the user chooses. From
// the top: the size, as a list of presets and width x height; each dialog's
// own fields; the file, typed or chosen with "Browse..."; a progress bar,
// the outcome under it, and the buttons: the dialog's own, which starts the
// job, and Cancel, which stops the job while it runs and closes the dialog
// otherwise. A dialog builds these in its order (the order of its controls
// is the order Tab takes them in), starts its job once the start checks
// pass, and calls JobEnded when the job has told it it has ended.
#pragma once

#include <QDialog>
#include <QString>

#include "windowed/picture_windows/dialog_job.h"
#include "windowed/picture_windows/output_file_choice.h"

class Prompts;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

class FileJobDialog : public QDialog {
  Q_OBJECT

 public:
  /// A path as if typed: a file there is replaced only once the user agrees.
  void SetPath(const QString& path);
  /// The file named.
  QString Path() const { return file_.Path(); }
  /// The dialog's own button: asks for a file when none is named, and
  /// whether to replace a file typed that is there, then starts the job.
  virtual void Start() = 0;
  /// Stops the job in progress.
  void Cancel();
  /// Cancel, Esc and the close box: while a job runs they stop it and the
  /// dialog stays to say so; otherwise it closes.
  void reject() override;
  /// The text under the progress bar: what the last job came to.
  QString Outcome() const;
  /// Started and not yet ended.
  bool Running() const { return job_.Running(); }

 protected:
  /// A dialog with title; kind: the file dialog "Browse..." opens through
  /// prompts. Its first control is the file's line.
  FileJobDialog(Prompts& prompts, const FileDialogKind& kind, const QString& title, QWidget* parent);
  /// Stops the job in progress and waits for its thread: a dialog calls it
  /// first as it goes, before the fields the job's end reads.
  void EndJob();

  /// The size's controls, width and height from least to most pixels: its
  /// presets (the dialog fills the list) and the row of width x height.
  QHBoxLayout* MakeSizeRow(int least, int most);
  /// The row of the file's line and "Browse...".
  QHBoxLayout* MakeFileRow();
  /// Adds the rows of the size to form, as its first.
  void AddSizeRows(QFormLayout* form, QHBoxLayout* sizeRow);
  /// Adds the row of the file to form, as its last.
  void AddFileRow(QFormLayout* form, QHBoxLayout* fileRow);
  /// The progress bar, the outcome and the buttons (action names the
  /// dialog's own), under form and, above it, top (null: none).
  void LayOut(QWidget* top, QFormLayout* form, const QString& action);

  /// The start checks, each saying in the outcome why not when it fails,
  /// after notDone ("Not saved"): a file is named (asked for when none is),
  /// and the user agrees to replace a file typed that is there.
  bool FileNamed(const QString& notDone);
  bool MayReplaceFile(const QString& notDone);
  /// The job starts: the controls are disabled, the progress bar counts
  /// steps from 0, and the outcome says doing.
  void JobStarting(int steps, const QString& doing);
  /// The job has ended: its thread is waited for and the controls enabled.
  void JobEnded();
  /// Enables or disables the controls the user sets; a dialog adds its own.
  virtual void EnableControls(bool enabled);
  /// The folder a file went to last, offered as the start of the file's
  /// name; empty: nothing is offered.
  void OfferFolder(const QString& folder);

  QComboBox* Presets() const { return presets_; }
  QSpinBox* WidthBox() const { return width_; }
  QSpinBox* HeightBox() const { return height_; }
  QLineEdit* FileLine() const { return file_.Line(); }
  QProgressBar* Progress() const { return progress_; }
  void SetOutcome(const QString& text);
  DialogJob& Job() { return job_; }

 private:
  OutputFileChoice file_;
  QComboBox* presets_ = nullptr;
  QSpinBox* width_ = nullptr;
  QSpinBox* height_ = nullptr;
  QPushButton* browse_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* outcome_ = nullptr;
  QPushButton* action_ = nullptr;
  QPushButton* cancel_ = nullptr;
  DialogJob job_;  // last: stopped and waited for before the rest goes
};
