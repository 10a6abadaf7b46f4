// The program's file dialog: Qt's own, set up for one kind, and keeping the
// promise the kind makes. An open dialog takes only an existing file (Qt
// sees to that); a save dialog takes only a name in a folder that exists,
// since a name in a missing folder would fail at every write later on.
#pragma once

#include <QFileDialog>

#include "windowed/widgets/file_dialog_kind.h"

class FileDialog : public QFileDialog {
  Q_OBJECT

 public:
  FileDialog(QWidget* parent, const FileDialogKind& kind);

  /// The text shown when a save dialog is given a name whose folder does not
  /// exist; the dialog then stays open.
  static QString MissingFolderText(const QString& path);

 protected:
  void accept() override;
};
