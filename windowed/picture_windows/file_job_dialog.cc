/*
 * Builds the controls the save dialogs share and switches them between idle and running. A derived
 * dialog calls MakeSizeRow, MakeFileRow and LayOut before anything uses the controls, whose
 * pointers are null until then. Its job is framed by JobStarting, which disables the controls, and
 * JobEnded, which joins the thread and enables them again. Cancelling only asks the job to stop,
 * so the dialog stays open until the job has ended.
 */
#include "windowed/picture_windows/file_job_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <initializer_list>

FileJobDialog::FileJobDialog(Prompts& prompts, const FileDialogKind& kind, const QString& title,
                             QWidget* parent)
    : QDialog(parent), file_(this, prompts, kind) {
  setWindowTitle(title);
}

void FileJobDialog::EndJob() {
  // Stop comes first; otherwise Finish would block until the whole job was done.
  job_.Stop();
  job_.Finish();
}

QHBoxLayout* FileJobDialog::MakeSizeRow(int least, int most) {
  presets_ = new QComboBox(this);
  width_ = new QSpinBox(this);
  height_ = new QSpinBox(this);
  for (QSpinBox* side : {width_, height_}) {
    side->setRange(least, most);
    side->setSuffix(QStringLiteral(" px"));
  }
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(width_);
  sizeRow->addWidget(new QLabel(QStringLiteral("x"), this));
  sizeRow->addWidget(height_);
  return sizeRow;
}

QHBoxLayout* FileJobDialog::MakeFileRow() {
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_.Line(), 1);
  fileRow->addWidget(browse_);
  connect(browse_, &QPushButton::clicked, this, [this] { file_.Browse(this); });
  return fileRow;
}

void FileJobDialog::AddSizeRows(QFormLayout* form, QHBoxLayout* sizeRow) {
  form->addRow(QStringLiteral("Si&ze:"), presets_);
  form->addRow(QString(), sizeRow);
}

void FileJobDialog::AddFileRow(QFormLayout* form, QHBoxLayout* fileRow) {
  auto* label = new QLabel(QStringLiteral("&File:"), this);
  label->setBuddy(file_.Line());
  form->addRow(label, fileRow);
}

void FileJobDialog::LayOut(QWidget* top, QFormLayout* form, const QString& action) {
  progress_ = new QProgressBar(this);
  // A range of 0 to 1 at value 0 draws an empty bar; with 0 to 0 Qt would show a busy indicator.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  outcome_ = new QLabel(this);
  outcome_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  action_ = buttons->addButton(action, QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  action_->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  if (top != nullptr) layout->addWidget(top);
  layout->addLayout(form);
  layout->addWidget(progress_);
  layout->addWidget(outcome_);
  layout->addWidget(buttons);
  connect(action_, &QPushButton::clicked, this, &FileJobDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, &FileJobDialog::reject);
}

void FileJobDialog::SetPath(const QString& path) { file_.SetPath(path); }

void FileJobDialog::OfferFolder(const QString& folder) {
  // The closing slash lets the name be typed straight after the folder: "pictures" is offered as
  // "pictures/".
  if (!folder.isEmpty()) SetPath(folder.endsWith('/') ? folder : folder + '/');
}

QString FileJobDialog::Outcome() const { return outcome_->text(); }

void FileJobDialog::SetOutcome(const QString& text) { outcome_->setText(text); }

bool FileJobDialog::FileNamed(const QString& notDone) {
  // The user may close the file dialog without choosing, so the name is tested again afterwards.
  if (!file_.NamesAFile()) file_.Browse(this);
  if (file_.NamesAFile()) return true;
  SetOutcome(
      QStringLiteral("%1: no file is named. Type the file's name (after its folder), or choose Browse...")
          .arg(notDone));
  file_.Line()->setFocus();
  return false;
}

bool FileJobDialog::MayReplaceFile(const QString& notDone) {
  if (file_.MayReplace(this)) return true;
  SetOutcome(QStringLiteral("%1: %2 is left as it was.").arg(notDone, file_.Path()));
  return false;
}

// The Cancel button is not in this list, so it can still stop the job while the rest is disabled.
void FileJobDialog::EnableControls(bool enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{presets_, width_, height_, file_.Line(), browse_, action_})
    control->setEnabled(enabled);
}

void FileJobDialog::JobStarting(int steps, const QString& doing) {
  EnableControls(false);
  progress_->setRange(0, steps);
  progress_->setValue(0);
  SetOutcome(doing);
}

void FileJobDialog::JobEnded() {
  // Running stays true until the thread is joined, even when its work has returned. Without this,
  // reject would never close the dialog and the next job would not start.
  job_.Finish();
  EnableControls(true);
}

void FileJobDialog::Cancel() {
  if (job_.Running()) job_.Stop();
}

void FileJobDialog::reject() {
  // While a job runs, Cancel and Esc stop it; the dialog stays to say so.
  if (job_.Running()) {
    Cancel();
    return;
  }
  QDialog::reject();
}
