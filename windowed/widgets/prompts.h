// Every question and notice the program puts to the user, and every file
// dialog, goes through the active Prompts. The program uses the real
// message boxes and file dialogs; tests install scripted answers.
#pragma once

#include <QMessageBox>
#include <QString>

#include "windowed/widgets/file_dialog_kind.h"

class QWidget;

inline constexpr FileDialogKind kSaveParameterSetDialog = {
    true, "kvp", "Drovik Parameters (*.kvp);;All Files (*)"};
inline constexpr FileDialogKind kLoadParameterSetDialog = {
    false, "kvp", "Drovik Parameters (*.kvp);;All Files (*)"};
inline constexpr FileDialogKind kOutputFileDialog = {
    true, "bmp", "Bitmaps (*.bmp);;All Files (*)"};
inline constexpr FileDialogKind kColormapFileDialog = {
    false, "map", "Colormaps (*.map);;All Files (*)"};
inline constexpr FileDialogKind kSavePictureDialog = {
    true, "png", "PNG Pictures (*.png);;All Files (*)"};

class Prompts {
 public:
  virtual ~Prompts() = default;
  /// A message box captioned with the program's title; returns the button
  /// the user pressed.
  virtual QMessageBox::StandardButton Message(QWidget* parent, const QString& text,
                                              QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) = 0;
  /// A modal file dialog of the given kind; the chosen full path, or an empty
  /// text when the user cancelled. A save dialog asks before replacing a file
  /// and accepts only a name in an existing folder; an open dialog accepts
  /// only existing files.
  virtual QString FilePath(QWidget* parent, const FileDialogKind& kind) = 0;
};

/// The prompts in force: the real ones unless a test installed its own.
Prompts& ActivePrompts();
/// Installs prompts (not owned); null puts the real ones back.
void SetPrompts(Prompts* prompts);

/// The caption of every message box.
QString MessageCaption();
