/*
 * Both functions build their image from the compiled-in XPM.
 */
#include "windowed/program_icon.h"

#include "windowed/drovik_icon.xpm"

QPixmap ProgramIconPixmap() { return QPixmap(drovik_icon_xpm); }

QIcon ProgramIcon() { return QIcon(ProgramIconPixmap()); }
