#include "engine/run_entries.h"

#include <cstring>
#include <ctime>

#include "engine/engine_state.h"
#include "engine/letter_code.h"
#include "engine/renderer.h"
#include "engine/search.h"

namespace {

/// Where messages go by these settings and the installed hooks: the screen
/// hook and the process's run log.
MessageSink RunMessages(const EngineSettings& settings, const EngineHooks& hooks) {
  return MessageSink{settings.screenLevel, settings.diskLevel, hooks.ScreenSink, &runLog};
}

}  // namespace

void LogMessage(const char* text, int32_t level) {
  RunMessages(engineSettings, engineHooks).Send(text, level);
}

void SeedRandom(uint32_t seed) { generatorState = seed; }

void BeginRun(const char* logPath, int pauseMs) {
  SeedRandom(static_cast<uint32_t>(time(nullptr)));
  runStart = OpenRun(runLog, logPath, pauseMs, RunMessages(engineSettings, engineHooks));
}

void EndRun() { CloseRun(runLog, runStart, fractalCount, RunMessages(engineSettings, engineHooks)); }

void RunRandom() {
  const EngineSettings settings = engineSettings;
  const EngineHooks hooks = engineHooks;
  const MessageSink messages = RunMessages(settings, hooks);
  RunState state = LoadRunState();
  SearchRandom(SearchContext{settings, messages, hooks.StopRequested ? hooks.StopRequested : NeverStop}, state);
  StoreRunState(state);
}

void RunSpecific() {
  const EngineSettings settings = engineSettings;
  RunState state = LoadRunState();
  state.fractalCount = 0;
  state.currentSet = DecodeLetters(settings.specificCode, strlen(settings.specificCode));
  RenderFractal(settings, RunMessages(settings, engineHooks), state);
  StoreRunState(state);
}
