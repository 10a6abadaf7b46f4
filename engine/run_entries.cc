#include "engine/run_entries.h"

#include <cstring>
#include <ctime>

#include "engine/engine_state.h"
#include "engine/letter_code.h"
#include "engine/renderer.h"
#include "engine/search.h"
#include "program_version.h"

namespace {

/// Where messages go by these settings and the installed hooks: the screen
/// hook and the process's run log.
MessageSink RunMessages(const EngineSettings& settings, const EngineHooks& hooks) {
  return MessageSink{settings.screenLevel, settings.diskLevel, hooks.ScreenSink, &runLog};
}

/// Where the run's pictures come from, for their PNG text, and who hears of
/// them.
PictureOrigin OriginOf(const EngineHooks& hooks, std::optional<uint32_t> seed) {
  return PictureOrigin{std::string(hooks.programName) + " " + kProgramVersion, seed, hooks.PictureWritten};
}

}  // namespace

void LogMessage(const char* text, int32_t level) {
  RunMessages(engineSettings, engineHooks).Send(text, level);
}

void SeedRandom(uint32_t seed) { generatorState = seed; }

void BeginRun(const char* logPath, int pauseMs) {
  const int64_t chosen = engineSettings.seed;
  runSeed = chosen >= 0 ? static_cast<uint32_t>(chosen) : static_cast<uint32_t>(time(nullptr));
  SeedRandom(runSeed);
  runStart = OpenRun(runLog, logPath, pauseMs, RunMessages(engineSettings, engineHooks));
}

void EndRun() { CloseRun(runLog, runStart, fractalCount, RunMessages(engineSettings, engineHooks)); }

void RunRandom() {
  const EngineSettings settings = engineSettings;
  const EngineHooks hooks = engineHooks;
  const MessageSink messages = RunMessages(settings, hooks);
  RunState state = LoadRunState();
  SearchRandom(SearchContext{settings, messages, hooks.StopRequested ? hooks.StopRequested : NeverStop,
                             OriginOf(hooks, runSeed)},
               state);
  StoreRunState(state);
}

void RunSpecific() {
  const EngineSettings settings = engineSettings;
  RunState state = LoadRunState();
  state.fractalCount = 0;
  state.currentSet = DecodeLetters(settings.specificCode, strlen(settings.specificCode));
  const EngineHooks hooks = engineHooks;
  RenderFractal(settings, RunMessages(settings, hooks), state, OriginOf(hooks, std::nullopt));
  StoreRunState(state);
}
