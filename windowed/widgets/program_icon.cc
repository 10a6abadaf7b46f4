#include "windowed/widgets/program_icon.h"

#include "windowed/widgets/drovik_icon.xpm"

QPixmap ProgramIconPixmap() { return QPixmap(drovik_icon_xpm); }

QIcon ProgramIcon() { return QIcon(ProgramIconPixmap()); }
