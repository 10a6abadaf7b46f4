#include "windowed/widgets/prompts.h"

#include "engine/run_log.h"
#include "windowed/widgets/file_dialog.h"
#include "windowed/widgets/message_box.h"

namespace {

class RealPrompts : public Prompts {
 public:
  QMessageBox::StandardButton Message(QWidget* parent, const QString& text,
                                      QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override {
    return ShowMessageBox(parent, MessageCaption(), text, icon, buttons, defaultButton);
  }

  QString FilePath(QWidget* parent, const FileDialogKind& kind) override {
    FileDialog dialog(parent, kind);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
  }
};

RealPrompts realPrompts;
Prompts* activePrompts = &realPrompts;

}  // namespace

Prompts& ActivePrompts() { return *activePrompts; }

void SetPrompts(Prompts* prompts) { activePrompts = prompts != nullptr ? prompts : &realPrompts; }

QString MessageCaption() { return QString::fromLatin1(kProgramTitle); }
