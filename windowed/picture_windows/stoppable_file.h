// A picture file read on a worker whose reads fail once it is told to stop:
// the image decoders read it a block at a time, so decoding a huge picture
// ends soon after its window closes or its folder is left.
#pragma once

#include <QFile>
#include <QString>
#include <functional>
#include <utility>

class StoppableFile : public QFile {
 public:
  /// stop: asked before each block read; true makes the read fail.
  StoppableFile(const QString& path, std::function<bool()> stop) : QFile(path), stop_(std::move(stop)) {}

 protected:
  qint64 readData(char* data, qint64 most) override {
    if (stop_ && stop_()) {
      setErrorString(QStringLiteral("Reading was stopped"));
      return -1;
    }
    return QFile::readData(data, most);
  }

 private:
  std::function<bool()> stop_;
};
