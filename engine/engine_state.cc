/*
 * Holds the engine's globals and copies the map, orbit, counters and generator to and from a
 * RunState value. runStart, runSeed and the log lie outside that value, so ResetEngineState clears
 * them itself.
 */
#include "engine/engine_state.h"

EngineSettings engineSettings;
EngineHooks engineHooks;
CoefficientSet currentSet;
int32_t iterationCount = 0;
int32_t fractalCount = 0;
double orbitX = 0.0, orbitY = 0.0;
time_t runStart = 0;
uint32_t generatorState = 0;
uint32_t runSeed = 0;
RunLog runLog;

EngineHooks InstallEngineHooks(const EngineHooks& hooks) {
  const EngineHooks previous = engineHooks;
  engineHooks = hooks;
  return previous;
}

EngineHooks InstalledEngineHooks() { return engineHooks; }

RunState LoadRunState() {
  return RunState{currentSet, orbitX, orbitY, iterationCount, fractalCount, generatorState};
}

void StoreRunState(const RunState& state) {
  currentSet = state.currentSet;
  orbitX = state.orbitX;
  orbitY = state.orbitY;
  iterationCount = state.iterationCount;
  fractalCount = state.fractalCount;
  generatorState = state.generator;
}

void ResetEngineState() {
  engineSettings = EngineSettings{};
  StoreRunState(RunState{});
  runStart = 0;
  runSeed = 0;
  // File and buffer are released before the assignment below overwrites their pointers; delete[]
  // accepts null, fclose does not.
  if (runLog.file != nullptr) fclose(runLog.file);
  delete[] runLog.buffer;
  runLog = RunLog{};
}
