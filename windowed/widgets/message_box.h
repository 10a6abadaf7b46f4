// The program's message box: Qt's, made wide enough for its caption. A box
// sized for a short text ("Load Failed!") is narrower than the program's
// title, and the window manager cuts a title that does not fit its bar.
#pragma once

#include <QMessageBox>

/// Runs a modal message box captioned caption, at least as wide as its
/// title bar needs to show the caption whole; returns the button pressed.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const QString& caption, const QString& text,
                                           QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton);
