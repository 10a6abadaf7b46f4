#include "windowed/thumbnail_worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <mutex>
#include <utility>

namespace {

/// Thumbnails made so far, by path, time and size of the file.
class ThumbnailCache {
 public:
  std::shared_ptr<const Thumbnail> Find(const QString& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return thumbnails_.value(key);
  }
  void Keep(const QString& key, std::shared_ptr<const Thumbnail> thumbnail) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thumbnails_.size() >= kMostKept) thumbnails_.clear();
    thumbnails_.insert(key, std::move(thumbnail));
  }

 private:
  /// About 60 KB each: some 600 MB at most before it starts again.
  static constexpr qsizetype kMostKept = 10000;
  std::mutex mutex_;
  QHash<QString, std::shared_ptr<const Thumbnail>> thumbnails_;
};

ThumbnailCache& Cache() {
  static ThumbnailCache cache;
  return cache;
}

QString CacheKey(const QFileInfo& file, int edge) {
  return QStringLiteral("%1\n%2\n%3\n%4")
      .arg(file.absoluteFilePath())
      .arg(file.lastModified().toMSecsSinceEpoch())
      .arg(file.size())
      .arg(edge);
}

QImage ReadScaledImage(const QString& path, int edge, QSize* size, QString* problem) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  *size = reader.size();
  if (size->isValid() && (size->width() > edge || size->height() > edge)) {
    reader.setScaledSize(size->scaled(edge, edge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  }
  QImage image = reader.read();
  if (image.isNull()) {
    *problem = reader.errorString();
    return {};
  }
  if (image.width() > edge || image.height() > edge) {
    image = image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

}  // namespace

std::shared_ptr<const Thumbnail> ReadThumbnail(const QString& path, int edge) {
  auto thumbnail = std::make_shared<Thumbnail>();
  thumbnail->path = path;
  thumbnail->info = ReadPictureInfo(QFile::encodeName(path).toStdString());
  if (thumbnail->info.kind == PictureInfo::Kind::kUnreadable) return thumbnail;
  QString problem;
  thumbnail->image = ReadScaledImage(path, edge, &thumbnail->size, &problem);
  if (thumbnail->image.isNull()) {
    thumbnail->info.kind = PictureInfo::Kind::kUnreadable;
    thumbnail->info.problem = problem.toStdString();
  }
  return thumbnail;
}

ThumbnailWorker::ThumbnailWorker(int edge, QObject* parent) : QObject(parent), edge_(edge) {}

bool ThumbnailWorker::IsPictureName(const QString& name) {
  static const QSet<QString> formats = [] {
    QSet<QString> known;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) known.insert(QString::fromLatin1(format));
    return known;
  }();
  return formats.contains(QFileInfo(name).suffix().toLower());
}

void ThumbnailWorker::List(const QString& folder) {
  jobs_.Post(
      [this, folder] {
        QDir dir(folder);
        QList<ListedFile> files;
        QString problem;
        if (!dir.exists()) {
          problem = QStringLiteral("The folder %1 does not exist.").arg(folder);
        } else if (!dir.isReadable()) {
          problem = QStringLiteral("The folder %1 cannot be read.").arg(folder);
        }
        // Hidden files are left out: a picture being saved is one until it
        // is whole.
        const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Time);
        for (const QFileInfo& entry : entries) {
          if (IsPictureName(entry.fileName())) files.append({entry.absoluteFilePath(), entry.lastModified()});
        }
        QMetaObject::invokeMethod(
            this, [this, folder, files, problem] { emit Listed(folder, files, problem); }, Qt::QueuedConnection);
      },
      false);
}

void ThumbnailWorker::Make(const QString& path, bool urgent) {
  jobs_.Post(
      [this, path] {
        auto thumbnail = Read(path);
        QMetaObject::invokeMethod(this, [this, thumbnail] { emit Made(thumbnail); }, Qt::QueuedConnection);
      },
      urgent);
}

std::shared_ptr<const Thumbnail> ThumbnailWorker::Read(const QString& path) const {
  const QFileInfo file(path);
  const QString key = CacheKey(file, edge_);
  if (auto known = Cache().Find(key)) return known;
  auto thumbnail = ReadThumbnail(path, edge_);
  // A file that could not be read may be one still being written by some
  // other program: it is read again next time.
  if (thumbnail->info.kind != PictureInfo::Kind::kUnreadable) Cache().Keep(key, thumbnail);
  return thumbnail;
}
