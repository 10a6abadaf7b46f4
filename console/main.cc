// ombrith: searches random quadratic maps for slowly escaping ones, or
// renders one map named by its letter code.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/console_hooks.h"
#include "console/ending_signals.h"
#include "console/key_watch.h"
#include "console/options.h"
#include "console/picture_source.h"
#include "console/rank.h"
#include "console/screen_batch.h"
#include "console/video_maker.h"
#include "engine/engine.h"
#include "engine/renderer.h"

namespace {

/// A bitmap too large for its format is refused before anything is written,
/// the log included. The refusal goes to standard error whatever the screen
/// level, as nothing else would say why no picture came; not to the screen as
/// well, where a terminal would show it twice.
bool SizeAcceptable(const EngineSettings& settings) {
  const std::string problem = PictureSizeProblem(settings);
  if (problem.empty()) return true;
  fprintf(stderr, "Error: %s\n", problem.c_str());
  return false;
}

/// A command line that cannot run: one line on standard error, exit 2,
/// before anything is written.
int Refuse(const std::string& what) {
  fprintf(stderr, "ombrith: %s\n", what.c_str());
  return 2;
}

/// Reads the command line into the engine's settings. --from's picture gives
/// the settings that every option then changes, whatever their order, so a
/// quiet first pass finds it before the options are read for good. Returns
/// the exit status when the program is to end here; parsed holds what was read.
std::optional<int> ReadCommandLine(int argc, char** argv, Engine& engine, ParsedCommand& parsed) {
  const EngineSettings start = engine.settings;
  const ParsedCommand first = ParseCommandLine(argc, argv, engine, false);
  engine.settings = start;
  if (first.outcome == CommandOutcome::kRun && !first.fromPath.empty()) {
    const std::string problem = LoadPictureSettings(first.fromPath.c_str(), engine.settings);
    if (!problem.empty()) return Refuse("--from " + first.fromPath + ": " + problem);
  }
  parsed = ParseCommandLine(argc, argv, engine);
  if (parsed.outcome == CommandOutcome::kDone) return 0;
  if (parsed.outcome == CommandOutcome::kRefused) return Refuse(parsed.error);
  return std::nullopt;
}

/// The run the settings ask for: one map, a random search, or the message
/// that there is nothing to render.
void RunAsAsked(Engine& engine) {
  const EngineSettings& s = engine.settings;
  const bool haveCode = !s.specificCode.empty();
  if (s.randomMode == RandomMode::kOff && !haveCode) {
    engine.LogMessage("No Specific Fractal Specified with parameter R-\n", kNormal);
  } else if (s.randomMode != RandomMode::kOn && haveCode) {
    engine.RunSpecific();
  } else {
    engine.RunRandom();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --rank takes every argument after it as a file or folder, whatever its
  // first character: a path may start with "/" or "-".
  if (argc >= 2 && std::string(argv[1]) == "--rank") {
    if (argc == 2) return Refuse("--rank needs files or folders");
    return RankPictures(std::vector<std::string>(argv + 2, argv + argc), stdout, stderr);
  }
  InstallEndingSignalHandlers();
  // Declared in this order so that they end in the reverse one: the engine
  // first, then the key watch (the terminal put back), then the screen, whose
  // end writes out whatever the engine sent last, the summary included.
  ScreenBatch screen(stdout);
  KeyWatch keys;
  Engine engine(ConsoleHooks(screen, keys));
  ParsedCommand parsed;
  if (const std::optional<int> status = ReadCommandLine(argc, argv, engine, parsed)) return *status;
  // A video is made instead of a run, without the run's log.
  if (!parsed.video.path.empty()) return MakeAskedVideo(argv, engine.settings, parsed.video, parsed.videoPlan, keys);
  if (!SizeAcceptable(engine.settings)) return 1;
  engine.BeginRun("OmbrithLog.txt", 0);
  RunAsAsked(engine);
  engine.EndRun();
  return 0;
}
