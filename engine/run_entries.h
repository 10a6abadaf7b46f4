// The engine's entries for a front end: a run is bracketed by BeginRun and
// EndRun, and in between one of RunRandom and RunSpecific runs. They take no
// arguments: each reads the process-wide settings and hooks once, at its
// start, copies the counters into a RunState, hands all of it down, and puts
// the counters back at its end.
#pragma once

#include <cstdint>

/// Sends a message by the process-wide settings' levels: its screen copy to
/// the installed ScreenSink, the text to the run's log while one is open. For
/// front ends; the engine's own messages go through the sink a run entry
/// hands down.
void LogMessage(const char* text, int32_t level);

/// Seeds the engine's generator.
void SeedRandom(uint32_t seed);

/// Opens a run: seeds the generator from the clock, opens the log for
/// appending at logPath, waits pauseMs milliseconds and sends the banner.
void BeginRun(const char* logPath, int pauseMs);

/// Closes the run: sends the summary, writes the rest of the log, closes it.
void EndRun();

/// Draws sets and renders those accepted until StopRequested or the count
/// limit.
void RunRandom();

/// Renders the set named by the settings' specific code once.
void RunSpecific();
