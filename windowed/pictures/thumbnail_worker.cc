#include "windowed/pictures/thumbnail_worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <functional>
#include <mutex>
#include <utility>

#include "windowed/pictures/stoppable_file.h"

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

QImage ReadScaledImage(const QString& path, int edge, const std::function<bool()>& stop, QSize* size,
                       QString* problem) {
  StoppableFile file(path, stop);
  if (!file.open(QIODevice::ReadOnly)) {
    *problem = file.errorString();
    return {};
  }
  // The name's suffix is tried first, as a reader given the name would.
  QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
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

std::shared_ptr<const Thumbnail> ReadThumbnail(const QString& path, int edge, const std::function<bool()>& stop) {
  auto thumbnail = std::make_shared<Thumbnail>();
  thumbnail->path = path;
  thumbnail->info = ReadPictureInfo(QFile::encodeName(path).toStdString(), stop);
  if (thumbnail->info.kind == PictureInfo::Kind::kUnreadable) return thumbnail;
  QString problem;
  thumbnail->image = ReadScaledImage(path, edge, stop, &thumbnail->size, &problem);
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

quint64 ThumbnailWorker::List(const QString& folder) {
  // The thumbnails still to make are another listing's: they are dropped,
  // and the listing goes first, so a new folder or a refresh never waits
  // behind an old one.
  jobs_.Clear();
  const quint64 listing = ++listing_;
  jobs_.Post(
      [this, folder, listing] {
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
            this, [this, listing, folder, files, problem] { emit Listed(listing, folder, files, problem); },
            Qt::QueuedConnection);
      },
      true);
  return listing;
}

void ThumbnailWorker::Make(const QString& path, bool urgent) {
  jobs_.Post(
      [this, path] {
        auto thumbnail = Read(path);
        if (jobs_.Cancelled()) return;  // half read, and no longer wanted
        QMetaObject::invokeMethod(this, [this, thumbnail] { emit Made(thumbnail); }, Qt::QueuedConnection);
      },
      urgent);
}

std::shared_ptr<const Thumbnail> ThumbnailWorker::Read(const QString& path) const {
  const QFileInfo file(path);
  const QString key = CacheKey(file, edge_);
  if (auto known = Cache().Find(key)) return known;
  auto thumbnail = ReadThumbnail(path, edge_, [this] { return jobs_.Cancelled(); });
  // A file that could not be read may be one still being written by some
  // other program (or its reading was stopped): it is read again next time.
  if (thumbnail->info.kind != PictureInfo::Kind::kUnreadable) Cache().Keep(key, thumbnail);
  return thumbnail;
}
