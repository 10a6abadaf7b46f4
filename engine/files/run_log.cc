#include "engine/files/run_log.h"

#include <sys/uio.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/files/regular_file.h"
#include "engine/files/text_encoding.h"

namespace {

constexpr const char* kIsSourcePicture = "it is the picture this run started from";

/// Hands the screen copy of text to screen: each "%%" shown as "%". Texts
/// without a percent sign, nearly all of them, go through without a copy.
void ShowOnScreen(const std::function<void(const char*)>& screen, const char* text) {
  if (strstr(text, "%%") == nullptr) {
    screen(text);
    return;
  }
  std::string copy;
  for (const char* p = text; *p != '\0'; ++p) {
    copy.push_back(*p);
    if (p[0] == '%' && p[1] == '%') ++p;
  }
  screen(copy.c_str());
}

/// A log the user asked for (disk level 1 or more) that cannot be opened or
/// written is reported on the screen: its messages would be lost unseen.
void ReportLogFailure(const MessageSink& messages, const char* what, const std::string& path,
                      const char* reason) {
  messages.Send(what, kNormal);
  messages.Send(path.c_str(), kNormal);
  messages.Send(" - ", kNormal);
  messages.Send(reason, kNormal);
  messages.Send("\n", kNormal);
}

const char* ErrorText(int error) { return strerror(error != 0 ? error : EIO); }

/// Writes the pieces to the log's file in one writev, which a file open for
/// appending takes whole at its end; only a write cut short (a full disk, a
/// signal) is continued by another. The first failure is kept in the log.
void WritePieces(RunLog& log, iovec* pieces, int count) {
  const int fd = fileno(log.file);
  while (count > 0 && pieces->iov_len == 0) {
    ++pieces;
    --count;
  }
  while (count > 0) {
    const ssize_t written = writev(fd, pieces, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (log.writeError == 0) log.writeError = written < 0 ? errno : EIO;
      return;
    }
    auto left = static_cast<size_t>(written);
    while (count > 0 && left >= pieces->iov_len) {
      left -= pieces->iov_len;
      ++pieces;
      --count;
    }
    if (count > 0) {
      pieces->iov_base = static_cast<char*>(pieces->iov_base) + left;
      pieces->iov_len -= left;
    }
  }
}

/// Writes the buffer's bytes, then length bytes of text, in one write, and
/// empties the buffer.
void WriteBufferAnd(RunLog& log, const char* text, size_t length) {
  iovec pieces[2] = {{log.buffer, log.used}, {const_cast<char*>(text), length}};
  WritePieces(log, pieces, length > 0 ? 2 : 1);
  log.used = 0;
}

/// The end of the last line of the length bytes at text (after its "\n"),
/// or null when they hold no line end.
const char* LastLineEnd(const char* text, size_t length) {
  const void* end = memrchr(text, '\n', length);
  return end != nullptr ? static_cast<const char*>(end) + 1 : nullptr;
}

}  // namespace

void AppendToLog(RunLog& log, const char* text, size_t length) {
  if (!log.IsOpen()) return;
  if (kLogBufferSize - log.used < length) {
    if (const char* end = LastLineEnd(text, length)) {
      // The buffer and the text's whole lines go out; its last part waits.
      WriteBufferAnd(log, text, static_cast<size_t>(end - text));
      length -= static_cast<size_t>(end - text);
      text = end;
    } else if (const char* bufferEnd = LastLineEnd(log.buffer, log.used)) {
      // The text continues the buffer's last line: the whole lines before
      // it go out, and that line waits at the buffer's start.
      const auto whole = static_cast<size_t>(bufferEnd - log.buffer);
      const size_t rest = log.used - whole;
      log.used = whole;
      WriteBufferAnd(log, nullptr, 0);
      memmove(log.buffer, bufferEnd, rest);
      log.used = rest;
    }
    // A line longer than the buffer cannot wait for its end.
    if (kLogBufferSize - log.used < length) {
      WriteBufferAnd(log, text, length);
      return;
    }
  }
  memcpy(log.buffer + log.used, text, length);
  log.used += length;
}

void MessageSink::Send(const char* text, int32_t level) const {
  if (screen && screenLevel >= level) ShowOnScreen(screen, text);
  if (log != nullptr && diskLevel >= level) AppendToLog(*log, text, strlen(text));
}

bool MessageSink::Shows(int32_t level) const {
  return (screen && screenLevel >= level) || (log != nullptr && diskLevel >= level && log->IsOpen());
}

void MessageSink::SendName(const char* intro, const char* name) const {
  Send(intro, kNormal);
  Send(PrintableText(name).c_str(), kNormal);
  Send("\n", kNormal);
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
  snprintf(result.text, sizeof result.text, "%s %s %02d %02d:%02d:%02d %04d\n", kDays[local.tm_wday % 7],
           kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
           local.tm_year + 1900);
  return result;
}

time_t OpenRun(RunLog& log, const char* path, int pauseMs, const MessageSink& messages,
               const std::string& sourcePicture) {
  log.path = path;
  // A log is appended to: never to the picture the run started from.
  const bool isSource = SameFile(path, sourcePicture);
  errno = 0;
  log.file = isSource ? nullptr : fopen(path, "a");
  const char* openError = isSource ? kIsSourcePicture : ErrorText(errno);
  if (log.file != nullptr) log.buffer = new char[kLogBufferSize];
  log.used = 0;
  const time_t start = time(nullptr);
  if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  messages.Send(kProgramTitle, kNormal);
  messages.Send(" Starting Up On ", kNormal);
  messages.Send(LocalTimeText(start).text, kNormal);
  if (log.file == nullptr && messages.diskLevel >= kNormal)
    ReportLogFailure(messages, "Error: could not open log file ", log.path, openError);
  return start;
}

void CloseRun(RunLog& log, time_t start, int32_t pictures, const MessageSink& messages, int32_t failed) {
  const time_t now = time(nullptr);
  const auto elapsed = static_cast<int32_t>(now - start);
  // No guard on the division: a run without pictures reports inf or nan.
  const double average = static_cast<double>(elapsed) / static_cast<double>(pictures);
  char failures[64] = "";
  if (failed > 0)
    snprintf(failures, sizeof failures, "Program could not write %ld file(s)\n", static_cast<long>(failed));
  char summary[512];
  snprintf(summary, sizeof summary,
           "%s Terminating On %sProgram ran for %ld seconds\nProgram generated %ld "
           "fractal(s)\n%sAverage Speed: %g spf\nDone.\n",
           kProgramTitle, LocalTimeText(now).text, static_cast<long>(elapsed), static_cast<long>(pictures),
           failures, average);
  messages.Send(summary, kNormal);
  // A write that failed during the run is kept in the log, so one look at
  // the end finds it; the report goes to the screen only.
  int writeError = 0;
  bool written = true;
  if (log.IsOpen()) {
    if (log.used > 0) WriteBufferAnd(log, nullptr, 0);
    writeError = log.writeError;
    written = writeError == 0;
  }
  if (log.file != nullptr && fclose(log.file) != 0 && written) {
    written = false;
    writeError = errno;
  }
  const std::string path = log.path;
  delete[] log.buffer;
  log = RunLog{};
  if (!written) ReportLogFailure(messages, "Error: could not write log file ", path, ErrorText(writeError));
}

void DiscardRun(RunLog& log) {
  if (log.file != nullptr) fclose(log.file);
  delete[] log.buffer;
  log = RunLog{};
}
