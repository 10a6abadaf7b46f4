#include "windowed/widgets/file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

FileDialog::FileDialog(QWidget* parent, const FileDialogKind& kind) : QFileDialog(parent) {
  // Qt's own dialog: the same on every desktop, and it can run where no
  // desktop portal answers.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(kind.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  setFileMode(kind.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  setDefaultSuffix(kind.defaultSuffix);
  setNameFilter(kind.filter);
}

QString FileDialog::MissingFolderText(const QString& path) {
  return tr("%1\nThe folder %2 does not exist.\nChoose a folder that exists.")
      .arg(path, QFileInfo(path).absolutePath());
}

void FileDialog::accept() {
  const QStringList files = selectedFiles();
  if (acceptMode() == AcceptSave && !files.isEmpty()) {
    // A name of an existing folder is Qt's to handle: it opens the folder.
    const QFileInfo chosen(files.first());
    if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
      QMessageBox::warning(this, windowTitle(), MissingFolderText(files.first()));
      return;
    }
  }
  QFileDialog::accept();
}
