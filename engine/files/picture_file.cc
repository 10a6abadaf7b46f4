/*
 * Sends each failure of a picture's file to the messages once, whether it arises at opening, while
 * writing or at the final close.
 */
#include "engine/files/picture_file.h"

#include <cerrno>

#include "engine/files/text_encoding.h"

void ReportWriteFailure(const MessageSink& messages, const char* name, int error) {
  messages.Send("Error: could not write ", kNormal);
  messages.Send(PrintableText(name).c_str(), kNormal);
  messages.Send(" - ", kNormal);
  messages.Send(WriteErrorText(error).c_str(), kNormal);
  messages.Send("\n", kNormal);
}

PictureFile::PictureFile(const char* name, const MessageSink& messages)
    : name_(name), messages_(messages), file_(name) {
  if (file_.ok()) file_.stream();  // the stream exists whenever the file is ok
  if (!file_.ok()) Report();
}

void PictureFile::CheckStream() {
  FILE* out = file_.stream();
  // An error noted earlier is kept; EIO stands in when errno holds no reason.
  if (file_.error() == 0 && out != nullptr && ferror(out)) file_.Fail(errno != 0 ? errno : EIO);
}

bool PictureFile::Finish() {
  // The stream's error flag must be read before Finish closes the file.
  CheckStream();
  if (file_.Finish()) return true;
  Report();
  return false;
}

void PictureFile::Report() {
  if (reported_) return;
  reported_ = true;
  ReportWriteFailure(messages_, name_.c_str(), file_.error());
}
