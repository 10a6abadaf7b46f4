#include "windowed/widgets/control_ids.h"

QString ControlName(int id) { return QStringLiteral("control%1").arg(id); }
