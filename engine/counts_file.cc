/*
 * Streams counts into a part file that exists while stream_ is open. Finish or Abandon ends it,
 * and both null stream_, so the destructor's Abandon does nothing after a Finish.
 */
#include "engine/counts_file.h"

#include <cerrno>
#include <cstdio>

#include "engine/picture_file.h"

namespace {

/// Ends the name the counts are written under until they are whole.
constexpr const char* kPartSuffix = ".part";

}  // namespace

CountsFile::CountsFile(const std::string& name, int64_t height, int64_t width, const MessageSink& messages)
    : name_(name), partName_(name + kPartSuffix), messages_(messages) {
  if (name_.empty()) return;
  stream_ = fopen(partName_.c_str(), "wb");
  if (stream_ == nullptr) {
    ReportWriteFailure(messages_, name_.c_str(), errno);
    return;
  }
  writer_.emplace(stream_, height, width, NpyWriter::Values::kCounts);
}

CountsFile::~CountsFile() { Abandon(); }

void CountsFile::Row(int64_t row, const uint8_t* counts) {
  if (writing()) writer_->WriteRowAt(row, counts);
}

bool CountsFile::Finish() {
  if (name_.empty()) return true;
  if (stream_ == nullptr) return false;  // reported when it would not open
  bool whole = writer_->Finish();
  // Saved before fclose can change errno; zero becomes EIO, so a failed write is still reported
  // with an error code.
  const int writeError = errno != 0 ? errno : EIO;
  // fclose stands first so that it runs even after a failed write; its last flush can fail too.
  whole = fclose(stream_) == 0 && whole;
  stream_ = nullptr;
  if (whole && rename(partName_.c_str(), name_.c_str()) == 0) return true;
  ReportWriteFailure(messages_, name_.c_str(), whole ? errno : writeError);
  remove(partName_.c_str());
  return false;
}

void CountsFile::Abandon() {
  if (stream_ == nullptr) return;
  fclose(stream_);
  stream_ = nullptr;
  remove(partName_.c_str());
}
