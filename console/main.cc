// ombrith: searches random quadratic maps for slowly escaping ones, or
// renders one map named by its letter code.
#include <cstdio>
#include <cstdlib>

#include "console/options.h"
#include "console/screen_batch.h"
#include "console/ending_signals.h"
#include "engine/bitmap.h"
#include "engine/engine_state.h"
#include "engine/run_log.h"
#include "engine/search.h"

namespace {

void EndRunAtExit() { EndRun(); }

/// A bitmap too large for its format is refused before anything is written,
/// the log included. The refusal goes to standard error whatever the screen
/// level, as nothing else would say why no picture came; not to the screen as
/// well, where a terminal would show it twice.
bool SizeAcceptable() {
  const EngineSettings& s = engineSettings;
  if (s.writeMatrix || BitmapSizeFits(s.width, s.height)) return true;
  fprintf(stderr, "Error: a bitmap of %ld x %ld pixels is larger than the format allows (4 GB)\n",
          static_cast<long>(s.width), static_cast<long>(s.height));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Registered first so that it runs last: the summary EndRun sends at exit
  // reaches the screen too.
  atexit(FinishScreen);
  InstallEndingSignalHandlers();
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
