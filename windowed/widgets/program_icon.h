// The program's icon: one 32 x 32 picture in 16 colours, kept as XPM text.
#pragma once

#include <QIcon>
#include <QPixmap>

/// Icon side in pixels.
constexpr int kIconSize = 32;

QPixmap ProgramIconPixmap();
QIcon ProgramIcon();
