// Messages and the run log. A message is a text and a level; a MessageSink
// sends it to the screen and to the open log as the run's levels allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

/// The program's name as banners and summaries show it.
constexpr const char* kProgramTitle = "Durediv Ededovovu 1.6";
/// Size of the buffer that gathers disk copies of messages.
constexpr size_t kLogBufferSize = 16384;
/// Message levels: normal, and testing (the search's "Thinking..." lines).
constexpr int32_t kNormal = 1;
constexpr int32_t kTesting = 2;

/// The open run log: the file and the disk copies not yet written to it.
/// The file is opened for appending (O_APPEND), and every write to it holds
/// whole lines, so that runs appending to one log at once never cut into
/// each other's lines: the buffer is written out at a line's end, and the
/// part of a line after it waits for the rest. Only a line longer than the
/// buffer is written in pieces.
struct RunLog {
  FILE* file = nullptr;
  char* buffer = nullptr;
  size_t used = 0;
  std::string path;  ///< for the message when the log cannot be written
  int writeError = 0;  ///< errno of the first write that failed; 0: none
  bool IsOpen() const { return file != nullptr && buffer != nullptr; }
};

/// Adds length bytes of text to log's buffer; when they do not fit, first
/// writes out, in one write, every whole line the buffer and text hold
/// together. Nothing when the log is not open.
void AppendToLog(RunLog& log, const char* text, size_t length);

/// Where one run's messages go: the screen copy to screen when the level is
/// at most screenLevel, the text unchanged to the log when at most diskLevel
/// and the log is open. A sink with neither is silent.
struct MessageSink {
  int32_t screenLevel = 0, diskLevel = 0;
  std::function<void(const char* text)> screen;
  RunLog* log = nullptr;

  void Send(const char* text, int32_t level) const;
  /// True when a message of level reaches the screen or the log, so that a
  /// text nobody will see need not be made.
  bool Shows(int32_t level) const;
  /// Sends intro, name and a line end: "Writing...", "CODE.BMP", "\n". The
  /// name, which a parameter-set file may have given, as PrintableText shows it.
  void SendName(const char* intro, const char* name) const;
};

/// Opens log for appending at path, waits pauseMs milliseconds and sends the
/// banner. A log the user asked for (disk level 1 or more) that cannot be
/// opened, or that is the same file as sourcePicture (never written to), is
/// reported on the screen. Returns the run's start time.
time_t OpenRun(RunLog& log, const char* path, int pauseMs, const MessageSink& messages,
               const std::string& sourcePicture = {});

/// Sends the summary of a run that began at start and wrote pictures
/// pictures, writes the rest of the log and closes it; a log that could not
/// be written is reported on the screen. When failed files could not be
/// written, the summary says so in a line of its own after the pictures'
/// count; otherwise it is the summary as it always was.
void CloseRun(RunLog& log, time_t start, int32_t pictures, const MessageSink& messages, int32_t failed = 0);

/// Closes a log left open by a run that never reached CloseRun, without a
/// summary; what was still buffered is lost.
void DiscardRun(RunLog& log);

/// "Fri Sep 04 22:15:51 1998\n": local time in English whatever the locale.
struct TimeText {
  char text[32];
};
TimeText LocalTimeText(time_t when);
