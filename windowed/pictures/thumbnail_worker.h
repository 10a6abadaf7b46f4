// Lists a folder's pictures and makes their thumbnails on a thread of its
// own, newest first, so that a folder of thousands opens at once and fills
// in. Thumbnails are kept in memory for the life of the program, keyed by
// path, time and size, so a file seen before is not read again.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "windowed/pictures/job_thread.h"
#include "windowed/pictures/picture_info.h"

/// What the gallery shows of one file.
struct Thumbnail {
  QString path;
  PictureInfo info;
  QImage image;  ///< at most edge x edge; null when unreadable
  QSize size;    ///< the picture's own size
};

/// A file of a listed folder.
struct ListedFile {
  QString path;
  QDateTime modified;
};

class ThumbnailWorker : public QObject {
  Q_OBJECT

 public:
  /// edge: the longest side of a thumbnail, in pixels.
  explicit ThumbnailWorker(int edge, QObject* parent = nullptr);

  /// Lists folder's image files, newest first; Listed follows, with the
  /// number returned. The thumbnails not yet made are dropped (and the one
  /// being made is stopped) first: they belong to an earlier listing.
  quint64 List(const QString& folder);
  /// Makes the thumbnail of path; Made follows. urgent: before the files
  /// already waiting (a picture just written).
  void Make(const QString& path, bool urgent);

  /// Whether a name is one the gallery shows: an image format Qt reads.
  static bool IsPictureName(const QString& name);

 signals:
  /// listing: the number List returned; problem: empty, or why the folder
  /// could not be read.
  void Listed(quint64 listing, const QString& folder, const QList<ListedFile>& files, const QString& problem);
  void Made(std::shared_ptr<const Thumbnail> thumbnail);

 private:
  std::shared_ptr<const Thumbnail> Read(const QString& path) const;

  const int edge_;
  quint64 listing_ = 0;  // user-interface thread only
  JobThread jobs_;  // last: ended first
};

/// The thumbnail of the file at path, read there and then: what the worker
/// does for each file (tests and tools call it directly). stop, when given,
/// is asked between blocks read: once it says so the file reads as
/// unreadable, and the result is to be dropped.
std::shared_ptr<const Thumbnail> ReadThumbnail(const QString& path, int edge,
                                               const std::function<bool()>& stop = {});
