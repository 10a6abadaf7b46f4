#include "windowed/picture_notices.h"

#include <QDir>
#include <QFile>

PictureNotices& PictureNotices::Instance() {
  static PictureNotices* instance = new PictureNotices;  // lives as long as the program
  return *instance;
}

void PictureNotices::Announce(const char* name) {
  // The path is made absolute now, against the working folder the engine
  // wrote in.
  const QString path = QDir::current().absoluteFilePath(QFile::decodeName(name));
  QMetaObject::invokeMethod(
      this, [this, path] { emit PictureWritten(path); }, Qt::QueuedConnection);
}
