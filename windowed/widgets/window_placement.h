// Windows opened inside the screen: a window made larger than the screen's
// available area (a small screen, or a large default size) is made to fit,
// and one placed partly outside is moved in.
#pragma once

class QWidget;

/// Fits window (a top-level window, before it is shown or after) into the
/// available area of its screen, frame included: it is made no larger, and
/// moved in when it lies partly outside.
void FitOnScreen(QWidget* window);
