#include "engine/npy_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "engine/picture_file.h"

namespace {

/// Ends the name the values are written under until they are whole.
constexpr const char* kPartSuffix = ".part";

}  // namespace

NpyFile::NpyFile(const std::string& name, int64_t height, int64_t width, NpyWriter::Values values,
                 const MessageSink& messages)
    : name_(name), partName_(name + kPartSuffix), messages_(messages) {
  if (name_.empty()) return;
  stream_ = fopen(partName_.c_str(), "wb");
  if (stream_ == nullptr) {
    ReportWriteFailure(messages_, name_.c_str(), errno);
    return;
  }
  struct stat info {};
  if (fstat(fileno(stream_), &info) == 0 && S_ISREG(info.st_mode))
    unfinished_.Mark(partName_, info.st_dev, info.st_ino);
  writer_.emplace(stream_, height, width, values);
  if (values == NpyWriter::Values::kPositions) narrowed_.resize(static_cast<size_t>(width > 0 ? width : 0));
}

NpyFile::~NpyFile() { Abandon(); }

void NpyFile::Row(int64_t row, const uint8_t* counts) {
  if (writing()) writer_->WriteRowAt(row, counts);
}

void NpyFile::PositionsRow(const double* positions) {
  if (!writing()) return;
  for (size_t c = 0; c < narrowed_.size(); ++c) narrowed_[c] = static_cast<float>(positions[c]);
  writer_->WriteRow(narrowed_.data());
}

bool NpyFile::Finish() {
  if (name_.empty()) return true;
  if (stream_ == nullptr) return false;  // reported when it would not open
  bool whole = writer_->Finish();
  const int writeError = errno != 0 ? errno : EIO;
  whole = fclose(stream_) == 0 && whole;
  stream_ = nullptr;
  if (whole && rename(partName_.c_str(), name_.c_str()) == 0) {
    unfinished_.Clear();
    return true;
  }
  ReportWriteFailure(messages_, name_.c_str(), whole ? errno : writeError);
  remove(partName_.c_str());
  unfinished_.Clear();
  return false;
}

void NpyFile::Abandon() {
  if (stream_ == nullptr) return;
  fclose(stream_);
  stream_ = nullptr;
  remove(partName_.c_str());
  unfinished_.Clear();
}
