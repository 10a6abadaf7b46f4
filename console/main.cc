// ombrith: searches random quadratic maps for slowly escaping ones, or
// renders one map named by its letter code.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/ending_signals.h"
#include "console/hooks.h"
#include "console/options.h"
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

}  // namespace

int main(int argc, char** argv) {
  // Registered first so that it runs last: the summary EndRun sends at exit
  // reaches the screen too.
  atexit(FinishScreen);
  InstallEndingSignalHandlers();
  InstallConsoleHooks();
  if (!ParseCommandLine(argc, argv)) return 0;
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
