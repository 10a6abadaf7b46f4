#include "windowed/picture_windows/thumbnail_worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <functional>
#include <utility>

#include "windowed/picture_windows/picture_image.h"
#include "windowed/picture_windows/thumbnail_cache.h"

namespace {

/// The suffixes of the image formats Qt reads, in lower case.
QSet<QString> ReadableFormats() {
  QSet<QString> known;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    known.insert(QString::fromLatin1(format));
  return known;
}

QString CacheKey(const QFileInfo& file, int edge) {
  return QStringLiteral("%1\n%2\n%3\n%4")
      .arg(file.absoluteFilePath())
      .arg(file.lastModified().toMSecsSinceEpoch())
      .arg(file.size())
      .arg(edge);
}

}  // namespace

std::shared_ptr<const Thumbnail> ReadThumbnail(const QString& path, int edge, const WrittenMaps* writtenMaps,
                                               const std::function<bool()>& stop) {
  auto thumbnail = std::make_shared<Thumbnail>();
  thumbnail->path = path;
  thumbnail->info = ReadPictureInfo(QFile::encodeName(path).toStdString(), writtenMaps, stop);
  if (thumbnail->info.kind == PictureInfo::Kind::kUnreadable) return thumbnail;
  QString problem;
  thumbnail->image = ReadPictureImage(path, edge, stop, &thumbnail->size, &problem);
  if (thumbnail->image.isNull()) {
    thumbnail->info.kind = PictureInfo::Kind::kUnreadable;
    thumbnail->info.problem = problem.toStdString();
  }
  return thumbnail;
}

ThumbnailWorker::ThumbnailWorker(int edge, ThumbnailCache* cache, const WrittenMaps* writtenMaps,
                                 QObject* parent)
    : QObject(parent), edge_(edge), cache_(cache), writtenMaps_(writtenMaps), formats_(ReadableFormats()) {}

bool ThumbnailWorker::IsPictureName(const QString& name) const {
  return formats_.contains(QFileInfo(name).suffix().toLower());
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
        QMetaObject::invokeMethod(
            this, [this, thumbnail] { emit Made(thumbnail); }, Qt::QueuedConnection);
      },
      urgent);
}

std::shared_ptr<const Thumbnail> ThumbnailWorker::Read(const QString& path) const {
  const QString key = CacheKey(QFileInfo(path), edge_);
  if (cache_ != nullptr) {
    if (auto known = cache_->Find(key)) return known;
  }
  auto thumbnail = ReadThumbnail(path, edge_, writtenMaps_, [this] { return jobs_.Cancelled(); });
  // A file that could not be read may be one still being written by some
  // other program (or its reading was stopped): it is read again next time.
  if (cache_ != nullptr && thumbnail->info.kind != PictureInfo::Kind::kUnreadable)
    cache_->Keep(key, thumbnail);
  return thumbnail;
}
