/*
 * Runs an NpyWriter on the stream of an OutputFile. The first failed write makes writing() false,
 * so later rows are skipped while the caller carries on, and Finish reports the failure. A file
 * that would not open is reported by the constructor, and no writer is made.
 */
#include "engine/files/npy_file.h"

#include <cerrno>

#include "engine/files/picture_file.h"

NpyFile::NpyFile(const std::string& name, int64_t height, int64_t width, NpyWriter::Values values,
                 const MessageSink& messages)
    : name_(name), messages_(messages) {
  if (name_.empty()) return;
  file_.emplace(name_);
  FILE* stream = file_->ok() ? file_->stream() : nullptr;
  if (stream == nullptr) {
    Report();
    return;
  }
  // Cleared before each write, so that NoteFailure cannot pick up an older error.
  errno = 0;
  writer_.emplace(stream, height, width, values);
  if (!writer_->ok()) NoteFailure();
  if (values == NpyWriter::Values::kPositions) narrowed_.resize(static_cast<size_t>(width > 0 ? width : 0));
}

NpyFile::~NpyFile() { Abandon(); }

// A failure that sets no errno, such as a missing row, is kept as EIO.
void NpyFile::NoteFailure() { file_->Fail(errno != 0 ? errno : EIO); }

void NpyFile::Row(int64_t row, const uint8_t* counts) {
  if (!writing()) return;
  errno = 0;
  if (!writer_->WriteRowAt(row, counts)) NoteFailure();
}

void NpyFile::PositionsRow(const double* positions) {
  if (!writing()) return;
  for (size_t c = 0; c < narrowed_.size(); ++c) narrowed_[c] = static_cast<float>(positions[c]);
  errno = 0;
  if (!writer_->WriteRow(narrowed_.data())) NoteFailure();
}

bool NpyFile::Finish() {
  if (name_.empty()) return true;
  if (!writer_) return false;  // reported when it would not open
  errno = 0;
  if (!writer_->Finish()) NoteFailure();
  // Without a writer, writing() is false and any later row is ignored.
  writer_.reset();
  if (file_->Finish()) return true;
  Report();
  return false;
}

void NpyFile::Report() {
  reported_ = true;
  ReportWriteFailure(messages_, name_.c_str(), file_->error());
}

void NpyFile::Abandon() {
  writer_.reset();
  if (file_) file_->Abandon();
}
