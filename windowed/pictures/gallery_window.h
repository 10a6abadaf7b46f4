// The gallery: thumbnails of a folder's pictures, newest first, each with
// its file name, exact code and size under it (a line cut short ends with an
// ellipsis, and its tooltip gives it whole); an empty folder is said so. It fills in as the worker reads the
// files, and a picture the engine finishes in that folder joins at the top.
// A double click opens the picture in a viewer.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "windowed/pictures/picture_window_parts.h"
#include "windowed/pictures/thumbnail_worker.h"
#include "windowed/pictures/viewer_window.h"

class GalleryModel;
class QLabel;
class QListView;
class QStackedWidget;
class QModelIndex;

/// The longest side of a thumbnail, in pixels.
constexpr int kThumbnailEdge = 160;

class GalleryWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// parts: the thumbnails are kept in and found in its cache, and its
  /// written maps give the exact map of a bitmap; parts and useInForm go to
  /// the viewers opened from here.
  GalleryWindow(const QString& folder, const PictureWindowParts& parts, UseInForm useInForm = {},
                QWidget* parent = nullptr);
  ~GalleryWindow() override;

  /// Shows another folder.
  void OpenFolder(const QString& folder);
  QString Folder() const { return folder_; }

  /// The pictures listed, newest first: their number, paths and captions,
  /// and how many are still being read.
  int Count() const;
  QString Path(int row) const;
  QString Caption(int row) const;
  int Pending() const;
  /// Opens the picture of row in a new viewer, which the gallery owns.
  ViewerWindow* OpenViewer(int row);
  /// A picture file is complete (its absolute path), as a run tells: one in
  /// this gallery's folder joins at the top without a new look at the folder.
  void PictureWritten(const QString& path);

 signals:
  /// The folder's listing is shown (its thumbnails follow).
  void Listed();
  /// A thumbnail is shown (one of a folder left since is not).
  void ThumbnailShown(const QString& path);

 private:
  void TakeListing(quint64 listing, const QString& folder, const QList<ListedFile>& files,
                   const QString& problem);
  void TakeThumbnail(const std::shared_ptr<const Thumbnail>& thumbnail);
  void ChooseFolder();
  void ShowCounts();

  QString folder_;
  /// The listing asked for last: only its answer is shown.
  quint64 listing_ = 0;
  /// The worker reads with its cache and maps; each viewer is handed it all.
  const PictureWindowParts parts_;
  UseInForm useInForm_;
  QString problem_;
  GalleryModel* model_;
  QListView* list_;
  /// Says why there is no picture, in the list's place.
  QLabel* empty_;
  QStackedWidget* views_;
  ThumbnailWorker worker_;
};
