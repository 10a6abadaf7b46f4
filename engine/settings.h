// The settings of a run: what a front end fills in before it starts one, and
// the one value the engine hands down to everything it calls.
#pragma once

#include <cstddef>
#include <cstdint>

/// Sizes of the text fields of EngineSettings, terminator included.
constexpr size_t kSpecificCodeSize = 13;
constexpr size_t kOutputNameSize = 512;
constexpr size_t kColormapPathSize = 260;

/// Values of EngineSettings::randomMode.
constexpr int32_t kRandomOff = 0;
constexpr int32_t kRandomNotGiven = 1;
constexpr int32_t kRandomOn = 2;

/// Which escape iteration renders: the plain scalar reference, one SIMD
/// width, or (kAuto) the widest the processor has.
enum class RenderKernel : int32_t { kAuto, kScalar, kSse2, kAvx2, kAvx512 };

/// The run settings. Start values are the console program's defaults.
struct EngineSettings {
  double left = -5, right = 5, top = 5, bottom = -5;  ///< view rectangle
  int32_t width = 640, height = 480;                  ///< picture size in pixels
  int32_t screenLevel = 2, diskLevel = 0;             ///< logging levels
  int32_t writeInfo = 0;                              ///< append an info file per picture
  int32_t writeMatrix = 0;                            ///< text matrix instead of a bitmap
  int32_t randomMode = kRandomNotGiven;
  int32_t countLimit = -1;                            ///< pictures per random run; < 0: no limit
  char specificCode[kSpecificCodeSize] = {};
  char outputName[kOutputNameSize] = {};
  int32_t useColormap = 0;
  char colormapPath[kColormapPathSize] = {};
  RenderKernel renderKernel = RenderKernel::kAuto;    ///< tests and benchmarks pick one
  RenderKernel searchKernel = RenderKernel::kAuto;    ///< search look-ahead width; kScalar: none
  int32_t renderThreads = 0;                          ///< rendering threads; 0: one per processor
  int32_t writePng = 0;                               ///< PNG instead of a bitmap
  int32_t smoothing = 0;                              ///< PNG samples per side (1 to 8); 0: palette PNG
  int64_t seed = -1;                                  ///< the random run's seed; < 0: the clock's
};

/// Most samples per side of a smoothed pixel.
constexpr int32_t kMostSmoothing = 8;

/// Copies text into a fixed field, cut to fit, always terminated.
template <size_t N>
void SetField(char (&field)[N], const char* text, size_t maxLength = N - 1) {
  size_t n = 0;
  while (n < maxLength && n < N - 1 && text[n] != '\0') {
    field[n] = text[n];
    ++n;
  }
  field[n] = '\0';
}
