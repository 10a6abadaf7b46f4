// Build tool: writes the program icon as PNG files for the desktop's icon
// theme, one folder per size ("48x48/drovik.png"). The icon is 32 x 32 pixel
// art: whole multiples of it are scaled by repeating pixels, so that it stays
// sharp; other sizes are scaled smoothly, where repeated pixels would come
// out uneven.
//
//   drovik_icon_png FOLDER SIZE...
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "windowed/widgets/drovik_icon.xpm"
#include "windowed/widgets/program_icon.h"

namespace {

QImage Scaled(const QImage& icon, int size) {
  const Qt::TransformationMode mode =
      size % kIconSize == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
  return icon.scaled(size, size, Qt::IgnoreAspectRatio, mode);
}

/// Writes the picture whole or not at all.
bool WritePng(const QImage& picture, const QString& path) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QImage icon = QImage(drovik_icon_xpm).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) {
    fprintf(stderr, "%s: the icon does not read\n", argv[0]);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = atoi(argv[i]);
    const QString folder = QString("%1/%2x%2").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    const QString path = folder + "/drovik.png";
    if (size <= 0 || !QDir().mkpath(folder) || !WritePng(Scaled(icon, size), path)) {
      fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
      return 1;
    }
  }
  return 0;
}
