#include "windowed/pictures/picture_notices.h"

#include <QDir>
#include <QFile>

#include "windowed/pictures/written_maps.h"

PictureNotices& PictureNotices::Instance() {
  static PictureNotices* instance = new PictureNotices;  // lives as long as the program
  return *instance;
}

void PictureNotices::Announce(const char* name, const PictureText& text) {
  // The path is made absolute now, against the working folder the engine
  // wrote in.
  const QString path = QDir::current().absoluteFilePath(QFile::decodeName(name));
  RememberWrittenMap(QFile::encodeName(path).toStdString(), text);
  QMetaObject::invokeMethod(
      this, [this, path] { emit PictureWritten(path); }, Qt::QueuedConnection);
}
