/*
 * Keeps two names: the one in the line, and the last one the user agreed to overwrite. Browse and
 * a Yes to the question record that agreement, and MayReplace compares the line with it as plain
 * text, so a later edit of the name brings the question back without any signal watching the line.
 */
#include "windowed/picture_windows/output_file_choice.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "windowed/widgets/prompts.h"

OutputFileChoice::OutputFileChoice(QWidget* dialog, Prompts& prompts, const FileDialogKind& kind)
    : line_(new QLineEdit(dialog)), prompts_(prompts), kind_(kind) {}

QString OutputFileChoice::Path() const { return line_->text(); }

void OutputFileChoice::SetPath(const QString& path) {
  line_->setText(path);
  // Drops an earlier agreement even when path is the very name it was given for.
  confirmed_.clear();
}

void OutputFileChoice::Browse(QWidget* parent) {
  const QString path = prompts_.FilePath(parent, kind_);
  if (path.isEmpty()) return;
  line_->setText(path);
  confirmed_ = path;
}

bool OutputFileChoice::NamesAFile() const {
  const QString path = line_->text();
  return !path.isEmpty() && !path.endsWith('/') && !QFileInfo(path).isDir();
}

bool OutputFileChoice::MayReplace(QWidget* parent) {
  const QString path = line_->text();
  if (path == confirmed_ || !QFileInfo::exists(path)) return true;
  const QMessageBox::StandardButton answer =
      prompts_.Message(parent, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                       QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes) return false;
  // A second attempt at the same name, say after a failed write, then goes ahead without asking
  // again.
  confirmed_ = path;
  return true;
}
