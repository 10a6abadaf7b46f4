/*
 * Routes message boxes and file dialogs through one replaceable Prompts object. ActivePrompts
 * gives the Qt dialogs until SetPrompts names another object, and a null brings them back. The
 * pointer does not own what it points to, so a replacement must stay alive while it is set.
 */
#include "windowed/prompts.h"

#include <QFileDialog>

#include "engine/run_log.h"

namespace {

class RealPrompts : public Prompts {
 public:
  QMessageBox::StandardButton Message(QWidget* parent, const QString& text,
                                      QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override {
    QMessageBox box(icon, MessageCaption(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec blocks in its own event loop and returns the chosen standard button as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
  }

  QString FilePath(QWidget* parent, const FileDialogKind& kind) override {
    // Qt's own dialog: the same on every desktop, and it can run where no
    // desktop portal answers.
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(kind.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening may not.
    dialog.setFileMode(kind.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kind.defaultSuffix);
    dialog.setNameFilter(kind.filter);
    // A cancelled dialog gives an empty string.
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
