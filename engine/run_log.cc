#include "engine/run_log.h"

#include <cerrno>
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

/// A log the user asked for (disk level 1 or more) that cannot be opened or
/// written is reported on the screen: its messages would be lost unseen.
void ReportLogFailure(const char* what, const std::string& path, int error) {
  LogMessage(what, kNormal);
  LogMessage(path.c_str(), kNormal);
  LogMessage(" - ", kNormal);
  LogMessage(strerror(error != 0 ? error : EIO), kNormal);
  LogMessage("\n", kNormal);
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
  runLog.path = logPath;
  errno = 0;
  runLog.file = fopen(logPath, "a");
  const int openError = errno;
  if (runLog.file != nullptr) runLog.buffer = new char[kLogBufferSize];
  runLog.used = 0;
  runStart = time(nullptr);
  if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  LogMessage(kProgramTitle, kNormal);
  LogMessage(" Starting Up On ", kNormal);
  LogMessage(LocalTimeText(runStart).text, kNormal);
  if (runLog.file == nullptr && engineSettings.diskLevel >= kNormal)
    ReportLogFailure("Error: could not open log file ", runLog.path, openError);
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
  // A write that failed during the run stays marked on the stream, so one
  // look at the end finds it; the report goes to the screen only.
  int writeError = 0;
  bool written = true;
  if (runLog.file != nullptr) {
    errno = 0;
    if (runLog.used > 0) fwrite(runLog.buffer, 1, runLog.used, runLog.file);
    written = fflush(runLog.file) == 0 && !ferror(runLog.file);
    writeError = errno;
    if (fclose(runLog.file) != 0 && written) {
      written = false;
      writeError = errno;
    }
  }
  const std::string path = runLog.path;
  delete[] runLog.buffer;
  runLog = RunLog{};
  if (!written) ReportLogFailure("Error: could not write log file ", path, writeError);
}
