/*
 * Brackets a run and starts the work within it. BeginRun seeds the generator and opens the log,
 * RunRandom or RunSpecific hands the settings, message sink and run state to the search or the
 * renderer, and EndRun reports from the counters they leave.
 */
#include "engine/finds/engine.h"

#include <optional>

#include "engine/finds/renderer.h"
#include "engine/finds/search.h"
#include "engine/map/letter_code.h"
#include "program_version.h"

namespace {

/// Where the run's pictures come from, for their PNG text, and who hears of
/// them.
PictureOrigin OriginOf(const EngineHooks& hooks, std::optional<uint32_t> seed) {
  return PictureOrigin{hooks.programName + " " + kProgramVersion, seed, hooks.PictureWritten};
}

}  // namespace

Engine::Engine(EngineHooks hooks) : hooks_(std::move(hooks)) {}

Engine::~Engine() { DiscardRun(runLog_); }

MessageSink Engine::Messages() {
  return MessageSink{settings.screenLevel, settings.diskLevel, hooks_.ScreenSink, &runLog_};
}

void Engine::LogMessage(const char* text, int32_t level) { Messages().Send(text, level); }

void Engine::BeginRun(const char* logPath, int pauseMs) {
  const int64_t chosen = settings.seed;
  // A negative seed asks for the clock, in whole seconds, so two runs begun within the same second
  // draw alike.
  runSeed_ = chosen >= 0 ? static_cast<uint32_t>(chosen) : static_cast<uint32_t>(time(nullptr));
  SeedRandom(runSeed_);
  state_.failedCount = 0;
  runStart_ = OpenRun(runLog_, logPath, pauseMs, Messages(), settings.sourcePicture);
}

void Engine::EndRun() {
  // These counts go out before CloseRun, while the log can still take them.
  if (settings.minScore) {
    Messages().Send(("Finds below the score: " + std::to_string(state_.belowScoreCount) + "\n").c_str(),
                    kNormal);
  }
  if (settings.shard) {
    Messages().Send(("Finds already on disk: " + std::to_string(state_.onDiskCount) + "\n").c_str(), kNormal);
  }
  CloseRun(runLog_, runStart_, state_.fractalCount, Messages(), state_.failedCount);
}

void Engine::RunRandom() {
  const MessageSink messages = Messages();
  // Calling an empty std::function throws, so NeverStop stands in when the front end gave no hook.
  const std::function<bool()> stop = hooks_.StopRequested ? hooks_.StopRequested : NeverStop;
  state_.belowScoreCount = 0;
  const SearchContext context{settings, messages, stop, OriginOf(hooks_, runSeed_)};
  if (settings.shard) return SearchShard(context, runSeed_, state_);
  SearchRandom(context, state_);
}

void Engine::RunSpecific() {
  state_.fractalCount = 0;
  // RenderFractal takes its set from the state, so this must come first.
  state_.currentSet = SpecificSet(settings);
  RenderFractal(settings, Messages(), state_, OriginOf(hooks_, std::nullopt));
}
