#include "engine/run_log.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/buffered_writer.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "engine/search.h"

namespace {

/// Hands the screen copy of text to the sink: each "%%" shown as "%". Texts
/// without a percent sign, nearly all of them, go through without a copy.
void ShowOnScreen(const char* text) {
  if (strstr(text, "%%") == nullptr) {
    ScreenSink(text);
    return;
  }
  static std::string copy;  // reused: one engine thread at a time
  copy.clear();
  for (const char* p = text; *p != '\0'; ++p) {
    copy.push_back(*p);
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  ScreenSink(copy.c_str());
}

}  // namespace

void LogMessage(const char* text, int32_t level) {
  if (engineSettings.screenLevel >= level) ShowOnScreen(text);
  if (engineSettings.diskLevel >= level && runLog.IsOpen())
    BufferedWriter(text, strlen(text), runLog.file, runLog.buffer, runLog.used,
                   kLogBufferSize);
}

TimeText LocalTimeText(time_t when) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  TimeText result{};
  tm local{};
  if (localtime_r(&when, &local) == nullptr) {
    snprintf(result.text, sizeof result.text, "??? ??? ?? ??:??:?? ????\n");
    return result;
  }
  snprintf(result.text, sizeof result.text, "%s %s %02d %02d:%02d:%02d %04d\n",
           kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12], local.tm_mday,
           local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
  return result;
}

void BeginRun(const char* logPath, int pauseMs) {
  SeedRandom(static_cast<uint32_t>(time(nullptr)));
  runLog.file = fopen(logPath, "a");
  if (runLog.file != nullptr) runLog.buffer = new char[kLogBufferSize];
  runLog.used = 0;
  runStart = time(nullptr);
  if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  LogMessage(kProgramTitle, kNormal);
  LogMessage(" Starting Up On ", kNormal);
  LogMessage(LocalTimeText(runStart).text, kNormal);
}

void EndRun() {
  const time_t now = time(nullptr);
  const auto elapsed = static_cast<int32_t>(now - runStart);
  // No guard on the division: a run without pictures reports inf or nan.
  const double average = static_cast<double>(elapsed) / static_cast<double>(fractalCount);
  char summary[512];
  snprintf(summary, sizeof summary,
           "%s Terminating On %sProgram ran for %ld seconds\nProgram generated %ld "
           "fractal(s)\nAverage Speed: %g spf\nDone.\n",
           kProgramTitle, LocalTimeText(now).text, static_cast<long>(elapsed),
           static_cast<long>(fractalCount), average);
  LogMessage(summary, kNormal);
  if (runLog.file != nullptr) {
    if (runLog.used > 0) fwrite(runLog.buffer, 1, runLog.used, runLog.file);
    fclose(runLog.file);
  }
  delete[] runLog.buffer;
  runLog = RunLog{};
}
