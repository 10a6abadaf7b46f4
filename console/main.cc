// ombrith: searches random quadratic maps for slowly escaping ones, or
// renders one map named by its letter code.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/ending_signals.h"
#include "console/hooks.h"
#include "console/options.h"
#include "console/picture_source.h"
#include "console/screen_batch.h"
#include "engine/engine_state.h"
#include "engine/renderer.h"
#include "engine/run_entries.h"

namespace {

void EndRunAtExit() { EndRun(); }

/// A bitmap too large for its format is refused before anything is written,
/// the log included. The refusal goes to standard error whatever the screen
/// level, as nothing else would say why no picture came; not to the screen as
/// well, where a terminal would show it twice.
bool SizeAcceptable() {
  const std::string problem = PictureSizeProblem(engineSettings);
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

/// Reads the command line into the settings. --from's picture gives the
/// settings that every option then changes, whatever their order, so a
/// quiet first pass finds it before the options are read for good. Returns
/// the exit status when the program is to end here.
std::optional<int> ReadCommandLine(int argc, char** argv) {
  const EngineSettings start = engineSettings;
  const ParsedCommand first = ParseCommandLine(argc, argv, false);
  engineSettings = start;
  if (first.outcome == CommandOutcome::kRun && !first.fromPath.empty()) {
    const std::string problem = LoadPictureSettings(first.fromPath.c_str(), engineSettings);
    if (!problem.empty()) return Refuse("--from " + first.fromPath + ": " + problem);
  }
  const ParsedCommand parsed = ParseCommandLine(argc, argv);
  if (parsed.outcome == CommandOutcome::kDone) return 0;
  if (parsed.outcome == CommandOutcome::kRefused) return Refuse(parsed.error);
  if (!parsed.fromPath.empty()) KeepSourcePicture(parsed.fromPath.c_str(), engineSettings);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // Registered first so that it runs last: the summary EndRun sends at exit
  // reaches the screen too.
  atexit(FinishScreen);
  InstallEndingSignalHandlers();
  InstallConsoleHooks();
  if (const std::optional<int> status = ReadCommandLine(argc, argv)) return *status;
  if (!SizeAcceptable()) return 1;
  atexit(EndRunAtExit);
  BeginRun("OmbrithLog.txt", 0);
  const EngineSettings& s = engineSettings;
  const bool haveCode = s.specificCode[0] != '\0';
  if (s.randomMode == kRandomOff && !haveCode) {
    LogMessage("No Specific Fractal Specified with parameter R-\n", kNormal);
  } else if (s.randomMode != kRandomOn && haveCode) {
    RunSpecific();
  } else {
    RunRandom();
  }
  return 0;
}
