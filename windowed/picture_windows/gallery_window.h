// The gallery: thumbnails of a folder's pictures, each with its file name,
// exact code and size under it, and its score and a star when it has them (a
// line cut short ends with an ellipsis, and its tooltip gives it whole); an
// empty folder is said so. It fills in as the worker reads the files, and a
// picture the engine finishes in that folder joins at the top of the newest
// first order. The pictures are shown by score, newest first or by name (by
// score once one has a score, until the user chooses); those scoring under
// the "Hide below" floor are hidden, and "Favourites only" hides those not
// starred. These three choices are kept in the settings file for the next
// session. A double click opens the picture in a viewer; a picture is
// starred from its menu or its viewer's, and the stars are kept per user
// (favourites). The Picture menu, which is also a thumbnail's context menu,
// opens a picture, stars it, opens the maps near it (neighbours_window),
// copies its code or the ombrith command that renders it, shows its folder
// and moves it to the trash.
// While the pointer is over the thumbnails nothing moves under it: pictures
// a run finishes, and thumbnails that would move others (by score, or under
// the floor), wait until it leaves, so that a click or a double click lands
// on the picture it was aimed at; the selection stays on its picture.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "windowed/picture_windows/picture_window_parts.h"
#include "windowed/picture_windows/thumbnail_worker.h"
#include "windowed/picture_windows/viewer_window.h"
#include "windowed/pictures/favourites.h"
#include "windowed/pictures/gallery_order.h"

class FavouriteStars;
class GalleryFilter;
class GalleryModel;
class NeighboursWindow;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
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
  /// written maps give the exact map of a bitmap; its favourites are the
  /// stars shown, its settings file keeps the choices, its help fills the
  /// Help menu; parts and useInForm go to the viewers opened from here.
  GalleryWindow(const QString& folder, const PictureWindowParts& parts, UseInForm useInForm = {},
                QWidget* parent = nullptr);
  ~GalleryWindow() override;

  /// Shows another folder.
  void OpenFolder(const QString& folder);
  QString Folder() const { return folder_; }
  /// Lists the folder again (File > Refresh, F5), the selection kept on its
  /// picture.
  void Refresh();

  /// The pictures shown, in the order shown: their number, paths and
  /// captions, the text under them (caption, then star and score), and how
  /// many of all listed are still being read.
  int Count() const;
  QString Path(int row) const;
  QString Caption(int row) const;
  QString Label(int row) const;
  int Pending() const;
  /// Pictures finished that wait for the pointer to leave the thumbnails.
  int Held() const { return static_cast<int>(heldWritten_.size()); }
  /// The picture selected (the Picture menu's); empty when none.
  QString CurrentPath() const;
  /// Selects the picture at path when it is shown.
  void Select(const QString& path);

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
  QListView* List() const { return list_; }
  /// The Picture menu, which acts on the picture selected.
  QMenu* PictureMenu() const { return pictureMenu_; }
  /// Opens the picture of row in a new viewer, which the gallery owns.
  ViewerWindow* OpenViewer(int row);
  /// Opens a window of the maps near the picture at path, at its own view
  /// and in its colours, which the gallery owns; null (and said in the
  /// status bar) when it names no map or is not shown.
  NeighboursWindow* OpenNeighbours(const QString& path);
  /// Put on the clipboard: the exact code of the picture at path, or the
  /// ombrith command that renders it again (as its PNG's Comment gives it);
  /// false, and said, when it names no map.
  bool CopyCode(const QString& path);
  bool CopyCommand(const QString& path);
  /// Opens the folder of the picture at path in the desktop's file manager.
  bool ShowInFolder(const QString& path);
  /// Moves the picture at path to the desktop's trash, and takes it out of
  /// the gallery; false, and said, when it could not be moved.
  bool MoveToTrash(const QString& path);
  /// A picture file is complete (its absolute path), as a run tells: one in
  /// this gallery's folder joins at the top without a new look at the folder,
  /// once the pointer is not over the thumbnails.
  void PictureWritten(const QString& path);

 signals:
  /// The folder's listing is shown (its thumbnails follow).
  void Listed();
  /// A thumbnail is shown (one of a folder left since is not).
  void ThumbnailShown(const QString& path);
  /// A picture was starred or unstarred.
  void FavouritesChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateMenus();
  void TakeListing(quint64 listing, const QString& folder, const QList<ListedFile>& files,
                   const QString& problem);
  void TakeThumbnail(const std::shared_ptr<const Thumbnail>& thumbnail);
  void ChooseFolder();
  void ShowCounts();
  /// Marks the pictures the favourites hold, as they stand now.
  void MarkStars();
  /// Stars or unstars the picture at path; info, when known, gives its code
  /// and view, frame the view to record when not the picture's own.
  bool StarPath(const QString& path, bool starred, const PictureInfo* info,
                const PictureFrame* frame = nullptr);
  /// Until the user chooses an order: by score once a picture read has
  /// one (scored), else newest first.
  void FollowDefaultOrder(bool scored);
  void ShowContextMenu(const QPoint& position);
  /// Shows the order, floor and filter the settings file kept.
  void RestoreChoices();
  /// Keeps a choice in the settings file, when there is one.
  void RememberChoice(const char* key, const std::string& value);
  /// What the gallery knows of the picture at path: null while it is read
  /// or when it is not listed.
  const PictureInfo* InfoOf(const QString& path) const;
  /// The Picture menu's entries for the picture selected.
  void UpdatePictureActions();

  /// Whether what would move the thumbnails waits: the pointer is over them
  /// or their menu is open.
  bool Holding() const;
  /// Whether showing thumbnail would move others or hide it.
  bool MovesRows(const Thumbnail& thumbnail) const;
  /// Shows what waited, in the order it came.
  void ShowHeld();

  QString folder_;
  /// The listing asked for last: only its answer is shown.
  quint64 listing_ = 0;
  /// The worker reads with its cache and maps; each viewer is handed it all.
  const PictureWindowParts parts_;
  UseInForm useInForm_;
  QString problem_;
  GalleryModel* model_;
  GalleryFilter* filter_;
  /// The favourites shown: the application's, or the gallery's own.
  std::unique_ptr<FavouriteStars> ownStars_;
  FavouriteStars* stars_;
  QComboBox* orderBox_;
  QSlider* hideBelow_;
  QLabel* hideBelowValue_;
  QCheckBox* favouritesOnly_;
  bool orderChosen_ = false;
  QListView* list_;
  /// Says why there is no picture, in the list's place.
  QLabel* empty_;
  QStackedWidget* views_;
  QAction* openFolderAction_ = nullptr;
  QAction* refreshAction_ = nullptr;
  QMenu* pictureMenu_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* starAction_ = nullptr;
  QAction* neighboursAction_ = nullptr;
  QAction* copyCodeAction_ = nullptr;
  QAction* copyCommandAction_ = nullptr;
  QAction* showInFolderAction_ = nullptr;
  QAction* trashAction_ = nullptr;
  QActionGroup* orderActions_ = nullptr;
  QAction* favouritesOnlyAction_ = nullptr;
  /// The context menu is open.
  bool menuOpen_ = false;
  /// Pictures told written while Holding(), in the order told, and their
  /// paths; thumbnails that wait, by path.
  QStringList heldWritten_;
  QSet<QString> heldPaths_;
  QHash<QString, std::shared_ptr<const Thumbnail>> heldThumbnails_;
  ThumbnailWorker worker_;
};
