// The file a save dialog writes to: the name typed in its line, or chosen
// with its "Browse..." button, and the question asked before a file that is
// there is replaced. The Save Picture and Make Video dialogs share it.
#pragma once

#include <QString>

#include "windowed/widgets/file_dialog_kind.h"

class Prompts;
class QLineEdit;
class QWidget;

class OutputFileChoice {
 public:
  /// A line for the name in dialog (which owns it); kind: the file dialog
  /// "Browse..." opens through prompts.
  OutputFileChoice(QWidget* dialog, Prompts& prompts, const FileDialogKind& kind);

  /// Where the name is typed, for the dialog to lay out.
  QLineEdit* Line() const { return line_; }

  /// The name in the line.
  QString Path() const;
  /// A name as if typed: a file there is replaced only once the user agrees.
  void SetPath(const QString& path);
  /// Asks for a file through the file dialog, which asks before choosing a
  /// file that is there; nothing changes when the user cancels.
  void Browse(QWidget* parent);
  /// Whether the line names a file: not empty, and neither a folder nor a
  /// folder's name ending in "/".
  bool NamesAFile() const;
  /// Whether the file named may be written: it is not there, it was chosen
  /// in the file dialog, or the user agrees now to replace it.
  bool MayReplace(QWidget* parent);

 private:
  QLineEdit* line_;
  Prompts& prompts_;
  const FileDialogKind& kind_;
  QString confirmed_;  ///< a name the user agreed to replace
};
