// The gallery: thumbnails of a folder's pictures, each with its file name,
// exact code and size under it, and its score and a star when it has them (a
// line cut short ends with an ellipsis, and its tooltip gives it whole); an
// empty folder is said so. It fills in as the worker reads the files, and a
// picture the engine finishes in that folder joins at the top of the newest
// first order. The pictures are shown by score, newest first or by name (by
// score once one has a score, until the user chooses); those scoring under
// the "Hide below" floor are hidden, and "Favourites only" hides those not
// starred. A double click opens the picture in a viewer; a picture is
// starred from its context menu or its viewer's, and the stars are kept per
// user (favourites). The context menu also opens the maps near a picture's
// (neighbours_window).
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "windowed/pictures/favourites.h"
#include "windowed/pictures/gallery_order.h"
#include "windowed/pictures/picture_window_parts.h"
#include "windowed/pictures/thumbnail_worker.h"
#include "windowed/pictures/viewer_window.h"

class GalleryFilter;
class GalleryModel;
class NeighboursWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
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

  /// The pictures shown, in the order shown: their number, paths and
  /// captions, the text under them (caption, then star and score), and how
  /// many of all listed are still being read.
  int Count() const;
  QString Path(int row) const;
  QString Caption(int row) const;
  QString Label(int row) const;
  int Pending() const;

  /// The order shown, and the user's choice of it.
  GalleryOrder Order() const;
  void SetOrder(GalleryOrder order);
  /// Pictures scoring below floor (0 to 100) are hidden.
  void SetHideBelow(int floor);
  /// Only starred pictures are shown.
  void SetFavouritesOnly(bool only);
  /// Whether the picture of row is starred; stars or unstars it, and keeps
  /// that in the favourites file (false, and said in the status bar, when
  /// the file cannot be read or written).
  bool IsStarred(int row) const;
  bool SetStarred(int row, bool starred);
  /// The controls, for the tests.
  QComboBox* OrderBox() const { return orderBox_; }
  QSlider* HideBelowSlider() const { return hideBelow_; }
  QCheckBox* FavouritesOnlyBox() const { return favouritesOnly_; }
  /// Opens the picture of row in a new viewer, which the gallery owns.
  ViewerWindow* OpenViewer(int row);
  /// Opens a window of the maps near the picture at path, at its own view
  /// and in its colours, which the gallery owns; null (and said in the
  /// status bar) when it names no map or is not shown.
  NeighboursWindow* OpenNeighbours(const QString& path);
  /// A picture file is complete (its absolute path), as a run tells: one in
  /// this gallery's folder joins at the top without a new look at the folder.
  void PictureWritten(const QString& path);

 signals:
  /// The folder's listing is shown (its thumbnails follow).
  void Listed();
  /// A thumbnail is shown (one of a folder left since is not).
  void ThumbnailShown(const QString& path);
  /// A picture was starred or unstarred.
  void FavouritesChanged();

 private:
  void TakeListing(quint64 listing, const QString& folder, const QList<ListedFile>& files,
                   const QString& problem);
  void TakeThumbnail(const std::shared_ptr<const Thumbnail>& thumbnail);
  void ChooseFolder();
  void ShowCounts();
  /// Reads the favourites file again and marks the pictures it names.
  void LoadFavourites();
  /// Stars or unstars the picture at path; info, when known, gives its code
  /// and view.
  bool StarPath(const QString& path, bool starred, const PictureInfo* info);
  /// Until the user chooses an order: by score once a picture read has
  /// one (scored), else newest first.
  void FollowDefaultOrder(bool scored);
  void ShowContextMenu(const QPoint& position);

  QString folder_;
  /// The listing asked for last: only its answer is shown.
  quint64 listing_ = 0;
  /// The worker reads with its cache and maps; each viewer is handed it all.
  const PictureWindowParts parts_;
  UseInForm useInForm_;
  QString problem_;
  GalleryModel* model_;
  GalleryFilter* filter_;
  Favourites favourites_;
  QComboBox* orderBox_;
  QSlider* hideBelow_;
  QLabel* hideBelowValue_;
  QCheckBox* favouritesOnly_;
  bool orderChosen_ = false;
  QListView* list_;
  /// Says why there is no picture, in the list's place.
  QLabel* empty_;
  QStackedWidget* views_;
  ThumbnailWorker worker_;
};
