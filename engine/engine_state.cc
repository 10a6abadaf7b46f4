#include "engine/engine_state.h"

EngineSettings engineSettings;
CoefficientSet currentSet;
int32_t iterationCount = 0;
int32_t fractalCount = 0;
double orbitX = 0.0, orbitY = 0.0;
time_t runStart = 0;
uint32_t generatorState = 0;
RunLog runLog;
