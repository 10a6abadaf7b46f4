// The engine's process-wide state: the run settings a front end fills, the
// installed hooks, the current map, the search's orbit and counters, the run
// log and the generator. Only the run entries (run_entries.h) read or write
// it; everything below them is handed what it needs.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/hooks.h"
#include "engine/quadratic_map.h"
#include "engine/run_log.h"
#include "engine/run_state.h"
#include "engine/settings.h"

extern EngineSettings engineSettings;
extern EngineHooks engineHooks;
extern CoefficientSet currentSet;
/// Steps of the search's candidate (1000: accepted), or the escape count of
/// the last pixel rendered. Never reset by a run entry.
extern int32_t iterationCount;
extern int32_t fractalCount;      ///< pictures written in the current run
extern double orbitX, orbitY;     ///< the search candidate's orbit point
extern time_t runStart;           ///< when BeginRun opened the log
extern uint32_t generatorState;   ///< the engine's own pseudo-random state
extern uint32_t runSeed;          ///< what BeginRun seeded the generator with
extern RunLog runLog;

/// The counters as one value, for a run entry to hand down.
RunState LoadRunState();
/// Puts a run's counters back where front ends and the next run find them.
void StoreRunState(const RunState& state);

/// Puts every part of the state back as a process starts: console defaults,
/// zero counters, no log. The hooks stay as installed. For tests and
/// benchmarks, which run many times in one process; a log left open is
/// closed.
void ResetEngineState();
