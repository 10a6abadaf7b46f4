#include "windowed/widgets/prompts.h"

#include "engine/files/run_log.h"
#include "windowed/widgets/file_dialog.h"
#include "windowed/widgets/message_box.h"

QMessageBox::StandardButton DialogPrompts::Message(QWidget* parent, const QString& text,
                                                   QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) {
  return ShowMessageBox(parent, MessageCaption(), text, icon, buttons, defaultButton);
}

QString DialogPrompts::FilePath(QWidget* parent, const FileDialogKind& kind) {
  FileDialog dialog(parent, kind);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QString MessageCaption() { return QString::fromLatin1(kProgramTitle); }
