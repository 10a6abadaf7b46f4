#include "engine/search.h"

#include <cstring>

#include "engine/coefficients.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "engine/renderer.h"
#include "engine/run_log.h"

void SeedRandom(uint32_t seed) { generatorState = seed; }

int32_t NextRandom() {
  generatorState = generatorState * 214013u + 2531011u;
  return static_cast<int32_t>((generatorState >> 16) & 0x7FFF);
}

void DrawCoefficients() {
  orbitX = 0.0;
  orbitY = 0.0;
  for (double& a : currentSet.a) a = CoefficientOf(NextRandom() % 25 - 12);
}

void TestCandidate(double x, double y, int32_t& count) {
  if (count == kAccepted) count = kNoCandidate;
  if (x * x + y * y > kSearchEscapeLimit) count = count <= kFewestSteps ? kNoCandidate : kAccepted;
}

void RunRandom() {
  const EngineSettings& s = engineSettings;
  fractalCount = 0;
  int32_t failedInARow = 0;
  for (;;) {
    if (StopRequested()) return;
    if (s.countLimit >= 0 && fractalCount >= s.countLimit) return;
    if (iterationCount == kNoCandidate) {
      DrawCoefficients();
      LogMessage("Thinking...", kTesting);
      LogMessage(ImageFileName(currentSet, s.writeMatrix != 0).text, kTesting);
      LogMessage("\n", kTesting);
    }
    StepMap(orbitX, orbitY, iterationCount);
    TestCandidate(orbitX, orbitY, iterationCount);
    if (iterationCount == kAccepted) {
      const int32_t before = fractalCount;
      RenderFractal();
      iterationCount = kNoCandidate;
      failedInARow = fractalCount > before ? 0 : failedInARow + 1;
      if (failedInARow >= kMaxFailedPicturesInARow) {
        LogMessage("Error: too many pictures in a row could not be written - stopping\n", kNormal);
        return;
      }
    }
  }
}

void RunSpecific() {
  fractalCount = 0;
  const char* code = engineSettings.specificCode;
  currentSet = DecodeLetters(code, strlen(code));
  RenderFractal();
}
