// Messages and the run log. Every text the system shows or logs goes through
// LogMessage; BeginRun and EndRun bracket one run and its log file.
#pragma once

#include <cstdint>
#include <ctime>

/// The program's name as banners and summaries show it.
constexpr const char* kProgramTitle = "Durediv Ededovovu 1.6";
/// Size of the buffer that gathers disk copies of messages.
constexpr size_t kLogBufferSize = 16384;
/// Message levels: normal, and testing (the search's "Thinking..." lines).
constexpr int32_t kNormal = 1;
constexpr int32_t kTesting = 2;

/// Sends a message: its screen copy to ScreenSink when level <= screenLevel,
/// the text unchanged to the log when level <= diskLevel and a run is open.
void LogMessage(const char* text, int32_t level);

/// Opens a run: seeds the generator, opens the log for appending at logPath,
/// waits pauseMs milliseconds and sends the banner.
void BeginRun(const char* logPath, int pauseMs);

/// Closes the run: sends the summary, writes the rest of the log, closes it.
void EndRun();

/// "Fri Sep 04 22:15:51 1998\n": local time in English whatever the locale.
struct TimeText {
  char text[32];
};
TimeText LocalTimeText(time_t when);
