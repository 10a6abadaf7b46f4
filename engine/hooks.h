// The two hooks through which the engine talks back to its front end. Each
// program (and each test binary) defines both exactly once.
#pragma once

/// Shows the screen copy of a message (its "%%" already turned into "%").
void ScreenSink(const char* text);

/// True when a random run is to stop. Polled before every map step of the
/// search, so it must answer at once and cheaply.
bool StopRequested();
