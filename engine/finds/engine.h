// The engine as one value a front end owns: the settings it fills before a
// run, the hooks it answers, and everything runs change (the current set,
// the search's orbit and counters, the generator and the run log). A run is
// bracketed by BeginRun and EndRun, and in between RunRandom or RunSpecific
// runs; each hands the parts below it what they need, and nothing else in
// the engine keeps state between calls.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/files/run_log.h"
#include "engine/finds/hooks.h"
#include "engine/finds/run_state.h"
#include "engine/map/settings.h"

class Engine {
 public:
  explicit Engine(EngineHooks hooks = {});
  /// A log still open (a run that never reached EndRun) is closed unsummarised.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The run settings; written by the front end before a run, only read
  /// while one lasts.
  EngineSettings settings;

  /// Sends a message by the settings' levels: its screen copy to the
  /// ScreenSink hook, the text to the run's log while one is open. For front
  /// ends; the engine's own messages go through the sink a run hands down.
  void LogMessage(const char* text, int32_t level);

  /// Seeds the generator.
  void SeedRandom(uint32_t seed) { state_.generator = seed; }

  /// Opens a run: seeds the generator from the settings' seed or the clock,
  /// counts no file failed yet, opens the log for appending at logPath,
  /// waits pauseMs milliseconds and sends the banner.
  void BeginRun(const char* logPath, int pauseMs);

  /// Closes the run: sends the summary (which counts the files that could
  /// not be written, when there are any), writes the rest of the log, closes
  /// it.
  void EndRun();

  /// Draws sets and renders those accepted until StopRequested or the count
  /// limit. With the settings' shard, runs that shard's seeded sub-runs of
  /// the job (SearchShard) from the run's seed.
  void RunRandom();

  /// Renders the set named by the settings' specific code once.
  void RunSpecific();

  /// The counters, current set and generator as the last run left them.
  /// iterationCount and the candidate carry over to the next run.
  const RunState& State() const { return state_; }
  /// The open run log, for tests that look at what is still buffered.
  const RunLog& Log() const { return runLog_; }

 private:
  /// Where this run's messages go by the settings' levels.
  MessageSink Messages();

  EngineHooks hooks_;
  RunState state_;
  uint32_t runSeed_ = 0;  ///< what BeginRun seeded the generator with
  time_t runStart_ = 0;   ///< when BeginRun opened the log
  RunLog runLog_;
};
