// Every question and notice the program puts to the user, and every file
// dialog, goes through a Prompts its window was handed. The program hands
// its windows the application's SwitchablePrompts: the real message boxes and
// file dialogs, unless a test put scripted answers in their place.
#pragma once

#include <QMessageBox>
#include <QString>

#include "windowed/widgets/file_dialog_kind.h"

class QWidget;

inline constexpr FileDialogKind kSaveParameterSetDialog = {true, "kvp",
                                                           "Drovik Parameters (*.kvp);;All Files (*)"};
inline constexpr FileDialogKind kLoadParameterSetDialog = {false, "kvp",
                                                           "Drovik Parameters (*.kvp);;All Files (*)"};
inline constexpr FileDialogKind kOutputFileDialog = {true, "bmp", "Bitmaps (*.bmp);;All Files (*)"};
inline constexpr FileDialogKind kColormapFileDialog = {false, "map", "Colormaps (*.map);;All Files (*)"};
inline constexpr FileDialogKind kSavePictureDialog = {true, "png", "PNG Pictures (*.png);;All Files (*)"};
inline constexpr FileDialogKind kColourFileDialog = {
    false, "map", "Colour Files (*.map *.gpl);;Colormaps (*.map);;GIMP Palettes (*.gpl);;All Files (*)"};
inline constexpr FileDialogKind kSaveVideoDialog = {
    true, "mp4", "Videos (*.mp4 *.webm);;MP4 Videos, H.264 (*.mp4);;WebM Videos, VP9 (*.webm);;All Files (*)"};
inline constexpr FileDialogKind kSavePaletteDialog = {true, "map", "Colormaps (*.map);;All Files (*)"};
inline constexpr FileDialogKind kSaveKeyframesDialog = {true, "txt", "Keyframes (*.txt);;All Files (*)"};

class Prompts {
 public:
  virtual ~Prompts() = default;
  /// A message box captioned with the program's title; returns the button
  /// the user pressed.
  virtual QMessageBox::StandardButton Message(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) = 0;
  /// A modal file dialog of the given kind; the chosen full path, or an empty
  /// text when the user cancelled. A save dialog asks before replacing a file
  /// and accepts only a name in an existing folder; an open dialog accepts
  /// only existing files.
  virtual QString FilePath(QWidget* parent, const FileDialogKind& kind) = 0;
};

/// The real message boxes and file dialogs.
class DialogPrompts final : public Prompts {
 public:
  QMessageBox::StandardButton Message(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override;
  QString FilePath(QWidget* parent, const FileDialogKind& kind) override;
};

/// Passes each question on to the prompts in force: the real dialogs until
/// Use puts others in. The application object owns one and hands it to its
/// windows, so that a test can answer for every window at once.
class SwitchablePrompts final : public Prompts {
 public:
  /// Puts prompts (not owned) in force; null puts the real dialogs back.
  void Use(Prompts* prompts) { active_ = prompts != nullptr ? prompts : &dialogs_; }

  QMessageBox::StandardButton Message(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons,
                                      QMessageBox::StandardButton defaultButton) override {
    return active_->Message(parent, text, icon, buttons, defaultButton);
  }
  QString FilePath(QWidget* parent, const FileDialogKind& kind) override {
    return active_->FilePath(parent, kind);
  }

 private:
  DialogPrompts dialogs_;
  Prompts* active_ = &dialogs_;
};

/// The caption of every message box.
QString MessageCaption();
