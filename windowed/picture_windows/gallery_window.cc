#include "windowed/picture_windows/gallery_window.h"

#include <QAbstractListModel>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/picture/picture_score.h"
#include "windowed/parameters/app_settings.h"
#include "windowed/picture_windows/favourite_stars.h"
#include "windowed/picture_windows/neighbours_window.h"
#include "windowed/widgets/help_menu.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/window_placement.h"

namespace {

/// Between two cells.
constexpr int kCellSpacing = 8;

/// The mark of a starred picture under its thumbnail.
const QChar kStar(0x2605);

/// The range of the "Hide below" floor: that of the scores.
constexpr int kLowestScore = 0;
constexpr int kHighestScore = 100;

/// The View text of a picture of a map at frame, as a PNG would give it;
/// empty for one that names no map.
std::string ViewText(const PictureInfo& info, const PictureFrame& frame) {
  if (info.kind != PictureInfo::Kind::kMap) return "";
  PictureText text = info.text;
  text.frame = frame;
  for (const TextChunk& chunk : PictureChunks(text))
    if (chunk.first == kViewKey) return chunk.second;
  return "";
}

/// The settings keys of the gallery's choices.
constexpr const char* kOrderSetting = "gallery.order";
constexpr const char* kHideBelowSetting = "gallery.hide_below";
constexpr const char* kFavouritesOnlySetting = "gallery.favourites_only";

/// The orders as the settings file names them, in the order of GalleryOrder.
constexpr const char* kOrderNames[] = {"score", "newest", "name"};

std::optional<GalleryOrder> OrderOfName(const std::string& name) {
  for (size_t i = 0; i < std::size(kOrderNames); ++i)
    if (name == kOrderNames[i]) return static_cast<GalleryOrder>(i);
  return std::nullopt;
}

}  // namespace

/// The gallery's pictures, newest first: listed at once, thumbnails as they
/// come. GalleryFilter orders and hides them.
class GalleryModel : public QAbstractListModel {
 public:
  struct Item {
    QString path;
    std::shared_ptr<const Thumbnail> thumbnail;  ///< null while being read
    QPixmap pixmap;                              ///< made from it when first shown
  };

  /// metrics: of the font the labels are drawn in; the cells are sized by
  /// it.
  GalleryModel(QObject* parent, const QFontMetrics& metrics)
      : QAbstractListModel(parent), metrics_(metrics),
        cell_(kThumbnailEdge + kCellMargin,
              kThumbnailEdge + kLabelLines * metrics.lineSpacing() + kCellMargin) {}

  /// Every item's size, whatever it shows yet: the view measures one item
  /// for all (uniform sizes), and may do so before any thumbnail is read.
  QSize CellSize() const { return cell_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    Item& item = const_cast<Item&>(items_[static_cast<size_t>(index.row())]);
    switch (role) {
      case Qt::DisplayRole: return Label(Text(item));
      case Qt::ToolTipRole: return Caption(item) + QLatin1Char('\n') + QDir::toNativeSeparators(item.path);
      case Qt::DecorationRole: return Picture(item);
      case Qt::SizeHintRole: return cell_;
      default: return {};
    }
  }

  void Reset(const QList<ListedFile>& files) {
    beginResetModel();
    items_.clear();
    items_.reserve(static_cast<size_t>(files.size()));
    for (const ListedFile& file : files) items_.push_back(Item{file.path, nullptr, {}});
    pending_ = static_cast<int>(items_.size());
    IndexRows();
    endResetModel();
  }

  /// Puts path at the top (moving it there when listed already, so that a
  /// selection stays on it); starred: whether it is a favourite.
  void AddFirst(const QString& path, bool starred) {
    const int row = Row(path);
    // Every row below moves: their index is made again once per picture a
    // run writes, not per thumbnail.
    if (row > 0) {
      beginMoveRows(QModelIndex(), row, row, QModelIndex(), 0);
      std::rotate(items_.begin(), items_.begin() + row, items_.begin() + row + 1);
      IndexRows();
      endMoveRows();
    } else if (row < 0) {
      beginInsertRows(QModelIndex(), 0, 0);
      items_.insert(items_.begin(), Item{path, nullptr, {}});
      ++pending_;
      IndexRows();
      MarkStarred(path, starred);
      endInsertRows();
      return;
    }
    // Written again: read again.
    Item& item = items_.front();
    if (item.thumbnail != nullptr) ++pending_;
    item.thumbnail = nullptr;
    item.pixmap = QPixmap();
    MarkStarred(path, starred);
    emit dataChanged(index(0), index(0));
  }

  /// Takes path out; false when it is not listed.
  bool Remove(const QString& path) {
    const int row = Row(path);
    if (row < 0) return false;
    beginRemoveRows(QModelIndex(), row, row);
    if (items_[static_cast<size_t>(row)].thumbnail == nullptr) --pending_;
    items_.erase(items_.begin() + row);
    IndexRows();
    endRemoveRows();
    starred_.remove(path);
    return true;
  }

  /// Shows thumbnail in its row; false when its file is not listed (any
  /// more).
  bool Take(const std::shared_ptr<const Thumbnail>& thumbnail) {
    const int row = Row(thumbnail->path);
    if (row < 0) return false;
    Item& item = items_[static_cast<size_t>(row)];
    if (item.thumbnail == nullptr) --pending_;
    item.thumbnail = thumbnail;
    item.pixmap = QPixmap();
    emit dataChanged(index(row), index(row));
    return true;
  }

  int Row(const QString& path) const { return rows_.value(path, -1); }

  const Item& At(int row) const { return items_[static_cast<size_t>(row)]; }

  int Pending() const { return pending_; }

  /// What ordering and hiding look at of row.
  OrderedPicture Ordered(int row) const {
    const Item& item = At(row);
    OrderedPicture picture;
    picture.name = QFileInfo(item.path).fileName().toStdString();
    picture.path = item.path.toStdString();
    picture.listed = static_cast<size_t>(row);
    picture.score = Score(item);
    picture.favourite = starred_.contains(item.path);
    return picture;
  }

  bool IsStarred(const QString& path) const { return starred_.contains(path); }

  /// Marks each picture that isStarred says is a favourite.
  template <typename IsStarred>
  void MarkStarred(const IsStarred& isStarred) {
    QSet<QString> starred;
    for (const Item& item : items_)
      if (isStarred(item.path)) starred.insert(item.path);
    if (starred == starred_) return;
    starred_ = std::move(starred);
    if (!items_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
  }

  void MarkStarred(const QString& path, bool starred) {
    if (starred) {
      starred_.insert(path);
    } else {
      starred_.remove(path);
    }
  }

  /// The caption, then the star and the score when there are.
  QString Text(const Item& item) const {
    QStringList marks;
    if (starred_.contains(item.path)) marks << QString(kStar);
    if (const std::optional<double> score = Score(item))
      marks << QStringLiteral("Score %1").arg(QString::fromStdString(ScoreText(*score)));
    const QString caption = Caption(item);
    return marks.isEmpty() ? caption : caption + QLatin1Char('\n') + marks.join(QLatin1Char(' '));
  }

  /// An item's score; none while it is read, or when its file has none (or
  /// one that is no number, which could not be ordered).
  static std::optional<double> Score(const Item& item) {
    if (item.thumbnail == nullptr) return std::nullopt;
    const std::optional<double>& score = item.thumbnail->info.text.score;
    return score && std::isfinite(*score) ? score : std::nullopt;
  }

  static QString Caption(const Item& item) {
    const QString name = QFileInfo(item.path).fileName();
    if (item.thumbnail == nullptr) return name;
    return QString::fromStdString(PictureCaption(item.thumbnail->info, name.toStdString()));
  }

 private:
  /// The caption as the cell shows it: each line that is wider than the
  /// cell cut, with an ellipsis (the tooltip has it whole).
  QString Label(const QString& caption) const {
    QStringList lines = caption.split(QLatin1Char('\n'));
    const int width = cell_.width() - kTextMargin;
    for (QString& line : lines) line = metrics_.elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
  }

  QVariant Picture(Item& item) const {
    if (item.thumbnail == nullptr) return {};
    if (item.thumbnail->image.isNull()) {
      return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48);
    }
    if (item.pixmap.isNull()) item.pixmap = StandingOnTheLabel(item.thumbnail->image);
    return item.pixmap;
  }

  /// A thumbnail in a square of the thumbnail's edge, at its foot: the view
  /// gives every decoration that square, and a wide picture drawn at its top
  /// would leave a gap above its label.
  static QPixmap StandingOnTheLabel(const QImage& thumbnail) {
    QPixmap square(kThumbnailEdge, kThumbnailEdge);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((kThumbnailEdge - thumbnail.width()) / 2, kThumbnailEdge - thumbnail.height(),
                      thumbnail);
    return square;
  }

  /// Finds each path's row anew, after rows moved.
  void IndexRows() {
    rows_.clear();
    rows_.reserve(static_cast<qsizetype>(items_.size()));
    for (size_t row = 0; row < items_.size(); ++row) rows_.insert(items_[row].path, static_cast<int>(row));
  }

  /// The most lines a label has (a caption's three and the star and score),
  /// the room around a cell's contents and the room the style keeps either
  /// side of a label.
  static constexpr int kLabelLines = 4;
  static constexpr int kCellMargin = 24;
  static constexpr int kTextMargin = 12;

  const QFontMetrics metrics_;
  const QSize cell_;
  std::vector<Item> items_;
  /// The row of each path: a thumbnail finds its row at once, however large
  /// the folder.
  QHash<QString, int> rows_;
  /// The items whose thumbnail is still being made.
  int pending_ = 0;
  /// The paths of the favourites.
  QSet<QString> starred_;
};

/// The gallery's pictures in the order chosen, without those hidden.
class GalleryFilter : public QSortFilterProxyModel {
 public:
  GalleryFilter(QObject* parent, GalleryModel* model) : QSortFilterProxyModel(parent), model_(model) {
    setSourceModel(model);
    setDynamicSortFilter(true);
    sort(0);
  }

  GalleryOrder Order() const { return order_; }
  void SetOrder(GalleryOrder order) {
    order_ = order;
    invalidate();
  }
  void SetHideBelow(double floor) {
    hideBelow_ = floor;
    invalidate();
  }
  void SetFavouritesOnly(bool only) {
    favouritesOnly_ = only;
    invalidate();
  }

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    return ShownBefore(model_->Ordered(left.row()), model_->Ordered(right.row()), order_);
  }
  bool filterAcceptsRow(int row, const QModelIndex&) const override {
    return IsShown(model_->Ordered(row), hideBelow_, favouritesOnly_);
  }

 private:
  GalleryModel* const model_;
  GalleryOrder order_ = GalleryOrder::kNewest;
  double hideBelow_ = kLowestScore;
  bool favouritesOnly_ = false;
};

GalleryWindow::GalleryWindow(const QString& folder, const PictureWindowParts& parts, UseInForm useInForm,
                             QWidget* parent)
    : QMainWindow(parent), parts_(parts), useInForm_(std::move(useInForm)),
      ownStars_(parts.favourites == nullptr ? std::make_unique<FavouriteStars>(FavouritesPath()) : nullptr),
      stars_(parts.favourites != nullptr ? parts.favourites : ownStars_.get()),
      worker_(kThumbnailEdge, parts.thumbnails, parts.writtenMaps) {
  setWindowIcon(ProgramIcon());
  list_ = new QListView;
  model_ = new GalleryModel(this, list_->fontMetrics());
  filter_ = new GalleryFilter(this, model_);
  list_->setModel(filter_);
  list_->setViewMode(QListView::IconMode);
  list_->setIconSize(QSize(kThumbnailEdge, kThumbnailEdge));
  list_->setGridSize(model_->CellSize() + QSize(kCellSpacing, kCellSpacing));
  list_->setUniformItemSizes(true);
  list_->setLayoutMode(QListView::Batched);
  list_->setBatchSize(200);
  list_->setMovement(QListView::Static);
  list_->setResizeMode(QListView::Adjust);
  // The labels come cut to the cell's width, each line on its own.
  list_->setTextElideMode(Qt::ElideNone);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->viewport()->installEventFilter(this);
  empty_ = new QLabel;
  empty_->setObjectName(QStringLiteral("emptyFolder"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  views_ = new QStackedWidget(this);
  views_->addWidget(list_);
  views_->addWidget(empty_);
  setCentralWidget(views_);
  auto* orderLabel = new QLabel(QStringLiteral("S&ort:"));
  orderBox_ = new QComboBox;
  orderBox_->setObjectName(QStringLiteral("galleryOrder"));
  // In the order of GalleryOrder.
  orderBox_->addItems({QStringLiteral("Score"), QStringLiteral("Newest"), QStringLiteral("Name")});
  orderBox_->setCurrentIndex(static_cast<int>(GalleryOrder::kNewest));
  orderLabel->setBuddy(orderBox_);
  auto* hideLabel = new QLabel(QStringLiteral("&Hide below:"));
  hideBelow_ = new QSlider(Qt::Horizontal);
  hideBelow_->setObjectName(QStringLiteral("hideBelow"));
  hideBelow_->setRange(kLowestScore, kHighestScore);
  hideBelow_->setFixedWidth(120);
  hideBelow_->setToolTip(QStringLiteral("Hides the pictures scoring below this; those without a score stay"));
  hideLabel->setBuddy(hideBelow_);
  hideBelowValue_ = new QLabel;
  // Wide enough for "100", so that the controls after it do not move.
  hideBelowValue_->setMinimumWidth(hideBelowValue_->fontMetrics().horizontalAdvance(QStringLiteral("1000")));
  hideBelowValue_->setNum(kLowestScore);
  favouritesOnly_ = new QCheckBox(QStringLiteral("&Favourites only"));
  favouritesOnly_->setObjectName(QStringLiteral("favouritesOnly"));
  CreateMenus();
  QToolBar* tools = addToolBar(QStringLiteral("Gallery"));
  tools->setObjectName(QStringLiteral("galleryTools"));
  tools->setMovable(false);
  tools->addAction(openFolderAction_);
  tools->addAction(refreshAction_);
  tools->addSeparator();
  tools->addWidget(orderLabel);
  tools->addWidget(orderBox_);
  tools->addSeparator();
  tools->addWidget(hideLabel);
  tools->addWidget(hideBelow_);
  tools->addWidget(hideBelowValue_);
  tools->addSeparator();
  tools->addWidget(favouritesOnly_);
  connect(hideBelow_, &QSlider::valueChanged, this, [this](int floor) {
    hideBelowValue_->setNum(floor);
    filter_->SetHideBelow(floor);
    ShowCounts();
  });
  connect(favouritesOnly_, &QCheckBox::toggled, this, [this](bool only) {
    favouritesOnlyAction_->setChecked(only);
    // Another program may have starred some: the file is read again when
    // it changed, not otherwise.
    if (only && !stars_->Refresh()) statusBar()->showMessage(stars_->Problem());
    filter_->SetFavouritesOnly(only);
    ShowCounts();
  });
  RestoreChoices();
  // Only what the user chooses from here on is kept.
  connect(orderBox_, &QComboBox::activated, this,
          [this](int index) { SetOrder(static_cast<GalleryOrder>(index)); });
  connect(hideBelow_, &QSlider::valueChanged, this, [this](int floor) {
    if (!hideBelow_->isSliderDown()) RememberChoice(kHideBelowSetting, std::to_string(floor));
  });
  connect(hideBelow_, &QSlider::sliderReleased, this,
          [this] { RememberChoice(kHideBelowSetting, std::to_string(hideBelow_->value())); });
  connect(favouritesOnly_, &QCheckBox::toggled, this,
          [this](bool only) { RememberChoice(kFavouritesOnlySetting, std::string(FlagText(only))); });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, &GalleryWindow::ShowContextMenu);
  const QSize grid = list_->gridSize();
  resize(5 * grid.width() + 40, 3 * grid.height() + 80);
  FitOnScreen(this);

  connect(&worker_, &ThumbnailWorker::Listed, this, &GalleryWindow::TakeListing);
  connect(&worker_, &ThumbnailWorker::Made, this, &GalleryWindow::TakeThumbnail);
  connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { OpenViewer(index.row()); });
  connect(stars_, &FavouriteStars::Changed, this, [this] {
    MarkStars();
    ShowCounts();
    emit FavouritesChanged();
  });
  if (!stars_->Refresh()) statusBar()->showMessage(stars_->Problem());
  OpenFolder(folder);
}

GalleryWindow::~GalleryWindow() = default;

void GalleryWindow::CreateMenus() {
  // Alt+F and Alt+H are the tool bar's (Favourites only, Hide below).
  QMenu* file = menuBar()->addMenu(QStringLiteral("F&ile"));
  openFolderAction_ = file->addAction(QStringLiteral("&Open Folder..."), QKeySequence::Open, this,
                                      &GalleryWindow::ChooseFolder);
  openFolderAction_->setObjectName(QStringLiteral("openFolder"));
  refreshAction_ =
      file->addAction(QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5), this, &GalleryWindow::Refresh);
  refreshAction_->setObjectName(QStringLiteral("refresh"));
  file->addSeparator();
  file->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);

  // Each entry acts on the picture selected; a thumbnail's context menu
  // selects it first.
  pictureMenu_ = menuBar()->addMenu(QStringLiteral("&Picture"));
  pictureMenu_->setObjectName(QStringLiteral("pictureMenu"));
  const auto onSelected = [this](auto act) {
    return [this, act] {
      const QString path = CurrentPath();
      if (!path.isEmpty()) act(path);
    };
  };
  openAction_ = pictureMenu_->addAction(
      QStringLiteral("&Open"), this, onSelected([this](const QString& path) {
        const QModelIndex shown = filter_->mapFromSource(model_->index(model_->Row(path)));
        if (shown.isValid()) OpenViewer(shown.row());
      }));
  openAction_->setObjectName(QStringLiteral("openPicture"));
  starAction_ = pictureMenu_->addAction(
      QStringLiteral("S&tar"), this,
      onSelected([this](const QString& path) { StarPath(path, !model_->IsStarred(path), InfoOf(path)); }));
  starAction_->setObjectName(QStringLiteral("starPicture"));
  neighboursAction_ = pictureMenu_->addAction(
      QStringLiteral("&Neighbours"), this, onSelected([this](const QString& path) { OpenNeighbours(path); }));
  neighboursAction_->setObjectName(QStringLiteral("neighbours"));
  pictureMenu_->addSeparator();
  copyCodeAction_ = pictureMenu_->addAction(QStringLiteral("&Copy Code"), this,
                                            onSelected([this](const QString& path) { CopyCode(path); }));
  copyCodeAction_->setObjectName(QStringLiteral("copyCode"));
  copyCodeAction_->setShortcut(QKeySequence::Copy);
  copyCommandAction_ = pictureMenu_->addAction(
      QStringLiteral("Copy Co&mmand"), this, onSelected([this](const QString& path) { CopyCommand(path); }));
  copyCommandAction_->setObjectName(QStringLiteral("copyCommand"));
  copyCommandAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  showInFolderAction_ =
      pictureMenu_->addAction(QStringLiteral("Show in &Folder"), this,
                              onSelected([this](const QString& path) { ShowInFolder(path); }));
  showInFolderAction_->setObjectName(QStringLiteral("showInFolder"));
  pictureMenu_->addSeparator();
  trashAction_ = pictureMenu_->addAction(QStringLiteral("Move to T&rash"), this,
                                         onSelected([this](const QString& path) { MoveToTrash(path); }));
  trashAction_->setObjectName(QStringLiteral("moveToTrash"));
  trashAction_->setShortcut(QKeySequence::Delete);
  connect(pictureMenu_, &QMenu::aboutToShow, this, &GalleryWindow::UpdatePictureActions);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  orderActions_ = new QActionGroup(this);
  // In the order of GalleryOrder.
  const char* const orderTexts[] = {"Sort by &Score", "Sort by &Newest", "Sort by N&ame"};
  for (size_t i = 0; i < std::size(orderTexts); ++i) {
    QAction* order = view->addAction(QString::fromLatin1(orderTexts[i]));
    order->setCheckable(true);
    order->setData(static_cast<int>(i));
    orderActions_->addAction(order);
  }
  orderActions_->actions()[static_cast<int>(GalleryOrder::kNewest)]->setChecked(true);
  connect(orderActions_, &QActionGroup::triggered, this,
          [this](QAction* order) { SetOrder(static_cast<GalleryOrder>(order->data().toInt())); });
  view->addSeparator();
  favouritesOnlyAction_ = view->addAction(QStringLiteral("&Favourites Only"));
  favouritesOnlyAction_->setCheckable(true);
  connect(favouritesOnlyAction_, &QAction::triggered, this, &GalleryWindow::SetFavouritesOnly);

  if (parts_.help != nullptr) AddHelpMenu(this, *parts_.help, "H&elp");
  UpdatePictureActions();
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &GalleryWindow::UpdatePictureActions);
}

namespace {

/// The listed row of the row shown.
int SourceRow(const QSortFilterProxyModel& filter, int row) {
  return filter.mapToSource(filter.index(row, 0)).row();
}

}  // namespace

void GalleryWindow::OpenFolder(const QString& folder) {
  folder_ = QDir(folder).absolutePath();
  setWindowTitle(QStringLiteral("%1 - Drovik Pictures").arg(folder_));
  statusBar()->showMessage(QStringLiteral("Listing %1...").arg(folder_));
  listing_ = worker_.List(folder_);
}

void GalleryWindow::Refresh() { OpenFolder(folder_); }

void GalleryWindow::TakeListing(quint64 listing, const QString&, const QList<ListedFile>& files,
                                const QString& problem) {
  if (listing != listing_) return;  // a folder left, or listed again, since
  problem_ = problem;
  // The listing holds what waited; the selection stays on its picture.
  heldWritten_.clear();
  heldPaths_.clear();
  heldThumbnails_.clear();
  const QString selected = CurrentPath();
  model_->Reset(files);
  MarkStars();
  for (const ListedFile& file : files) worker_.Make(file.path, false);
  // Nothing is read yet: no score.
  FollowDefaultOrder(false);
  Select(selected);
  ShowCounts();
  emit Listed();
}

void GalleryWindow::TakeThumbnail(const std::shared_ptr<const Thumbnail>& thumbnail) {
  if (heldPaths_.contains(thumbnail->path) || (Holding() && MovesRows(*thumbnail))) {
    if (heldPaths_.contains(thumbnail->path) || model_->Row(thumbnail->path) >= 0)
      heldThumbnails_.insert(thumbnail->path, thumbnail);
    ShowCounts();
    return;
  }
  if (!model_->Take(thumbnail)) return;  // of a folder left since
  if (GalleryModel::Score(model_->At(model_->Row(thumbnail->path)))) FollowDefaultOrder(true);
  ShowCounts();
  emit ThumbnailShown(thumbnail->path);
}

void GalleryWindow::PictureWritten(const QString& path) {
  const QFileInfo file(path);
  if (QDir(file.absolutePath()) != QDir(folder_) || !worker_.IsPictureName(file.fileName())) return;
  const QString absolute = file.absoluteFilePath();
  if (Holding() || heldPaths_.contains(absolute)) {
    // The last told goes on top when it is shown.
    heldWritten_.removeAll(absolute);
    heldWritten_.append(absolute);
    heldPaths_.insert(absolute);
    heldThumbnails_.remove(absolute);  // of the file before
  } else {
    model_->AddFirst(absolute, stars_->Has(absolute));
  }
  worker_.Make(absolute, true);
  ShowCounts();
}

bool GalleryWindow::Holding() const { return menuOpen_ || (isVisible() && list_->viewport()->underMouse()); }

bool GalleryWindow::MovesRows(const Thumbnail& thumbnail) const {
  const std::optional<double>& score = thumbnail.info.text.score;
  if (!score || !std::isfinite(*score)) return false;
  return filter_->Order() == GalleryOrder::kScore || !orderChosen_ || *score < hideBelow_->value();
}

void GalleryWindow::ShowHeld() {
  if (heldWritten_.isEmpty() && heldThumbnails_.isEmpty()) return;
  const QStringList written = std::exchange(heldWritten_, {});
  heldPaths_.clear();
  const QHash<QString, std::shared_ptr<const Thumbnail>> thumbnails = std::exchange(heldThumbnails_, {});
  for (const QString& path : written) model_->AddFirst(path, stars_->Has(path));
  bool scored = false;
  for (const std::shared_ptr<const Thumbnail>& thumbnail : thumbnails) {
    if (!model_->Take(thumbnail)) continue;
    scored = scored || GalleryModel::Score(model_->At(model_->Row(thumbnail->path))).has_value();
    emit ThumbnailShown(thumbnail->path);
  }
  if (scored) FollowDefaultOrder(true);
  ShowCounts();
}

bool GalleryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Leave && !menuOpen_) ShowHeld();
  return QMainWindow::eventFilter(watched, event);
}

void GalleryWindow::hideEvent(QHideEvent* event) {
  ShowHeld();
  QMainWindow::hideEvent(event);
}

void GalleryWindow::ChooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Open Folder"), folder_);
  if (!folder.isEmpty()) OpenFolder(folder);
}

void GalleryWindow::ShowCounts() {
  // An empty list says why in its place: the folder's problem, or that it
  // holds no pictures.
  if (model_->rowCount() == 0) {
    empty_->setText(problem_.isEmpty()
                        ? QStringLiteral("No pictures in %1").arg(QDir::toNativeSeparators(folder_))
                        : problem_);
  }
  views_->setCurrentWidget(model_->rowCount() == 0 ? static_cast<QWidget*>(empty_) : list_);
  if (!problem_.isEmpty()) {
    statusBar()->showMessage(problem_);
    return;
  }
  if (model_->rowCount() == 0) {
    statusBar()->showMessage(empty_->text());
    return;
  }
  const int pending = model_->Pending();
  QString text = QStringLiteral("%1 pictures").arg(model_->rowCount());
  if (filter_->rowCount() != model_->rowCount())
    text += QStringLiteral(", %1 shown").arg(filter_->rowCount());
  if (pending > 0) text += QStringLiteral(", %1 being read").arg(pending);
  if (Held() > 0) text += QStringLiteral(", %1 new: shown when the pointer leaves the pictures").arg(Held());
  statusBar()->showMessage(text);
}

int GalleryWindow::Count() const { return filter_->rowCount(); }
QString GalleryWindow::Path(int row) const { return model_->At(SourceRow(*filter_, row)).path; }
QString GalleryWindow::Caption(int row) const {
  return GalleryModel::Caption(model_->At(SourceRow(*filter_, row)));
}
QString GalleryWindow::Label(int row) const { return model_->Text(model_->At(SourceRow(*filter_, row))); }
int GalleryWindow::Pending() const { return model_->Pending(); }

QString GalleryWindow::CurrentPath() const {
  const QModelIndex current = list_->currentIndex();
  if (!current.isValid()) return {};
  return model_->At(filter_->mapToSource(current).row()).path;
}

void GalleryWindow::Select(const QString& path) {
  const int row = path.isEmpty() ? -1 : model_->Row(path);
  if (row < 0) return;
  const QModelIndex shown = filter_->mapFromSource(model_->index(row));
  if (shown.isValid()) list_->setCurrentIndex(shown);
}

GalleryOrder GalleryWindow::Order() const { return filter_->Order(); }

void GalleryWindow::SetOrder(GalleryOrder order) {
  orderChosen_ = true;
  orderBox_->setCurrentIndex(static_cast<int>(order));
  orderActions_->actions()[static_cast<int>(order)]->setChecked(true);
  filter_->SetOrder(order);
  RememberChoice(kOrderSetting, kOrderNames[static_cast<size_t>(order)]);
}

void GalleryWindow::SetHideBelow(int floor) { hideBelow_->setValue(floor); }

void GalleryWindow::SetFavouritesOnly(bool only) { favouritesOnly_->setChecked(only); }

void GalleryWindow::FollowDefaultOrder(bool scored) {
  if (orderChosen_) return;
  const GalleryOrder order = scored ? GalleryOrder::kScore : GalleryOrder::kNewest;
  if (order == filter_->Order()) return;
  orderBox_->setCurrentIndex(static_cast<int>(order));
  orderActions_->actions()[static_cast<int>(order)]->setChecked(true);
  filter_->SetOrder(order);
}

void GalleryWindow::RestoreChoices() {
  if (parts_.settingsPath.empty()) return;
  const AppSettings settings = AppSettings::Read(parts_.settingsPath);
  if (const std::optional<std::string> name = settings.Value(kOrderSetting)) {
    if (const std::optional<GalleryOrder> order = OrderOfName(*name)) {
      orderChosen_ = true;
      orderBox_->setCurrentIndex(static_cast<int>(*order));
      orderActions_->actions()[static_cast<int>(*order)]->setChecked(true);
      filter_->SetOrder(*order);
    }
  }
  if (const std::optional<std::string> text = settings.Value(kHideBelowSetting)) {
    int floor = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), floor);
    if (error == std::errc() && end == text->data() + text->size() && floor >= kLowestScore &&
        floor <= kHighestScore)
      hideBelow_->setValue(floor);
  }
  favouritesOnly_->setChecked(settings.Flag(kFavouritesOnlySetting, false));
}

void GalleryWindow::RememberChoice(const char* key, const std::string& value) {
  if (parts_.settingsPath.empty()) return;
  if (!StoreAppSettings(parts_.settingsPath, {{key, value}}))
    statusBar()->showMessage(QStringLiteral("Could not keep this choice in %1.")
                                 .arg(QFile::decodeName(parts_.settingsPath.c_str())));
}

void GalleryWindow::MarkStars() {
  model_->MarkStarred([this](const QString& path) { return stars_->Has(path); });
}

bool GalleryWindow::IsStarred(int row) const { return model_->IsStarred(Path(row)); }

bool GalleryWindow::SetStarred(int row, bool starred) {
  if (row < 0 || row >= Count()) return false;
  const GalleryModel::Item& item = model_->At(SourceRow(*filter_, row));
  return StarPath(item.path, starred, item.thumbnail ? &item.thumbnail->info : nullptr);
}

bool GalleryWindow::StarPath(const QString& path, bool starred, const PictureInfo* info,
                             const PictureFrame* frame) {
  Favourite favourite;
  favourite.path = path.toStdString();
  if (info != nullptr && info->kind == PictureInfo::Kind::kMap) {
    favourite.code = info->code;
    favourite.view = ViewText(*info, frame != nullptr ? *frame : info->text.frame);
  }
  const bool kept = stars_->Set(favourite, starred);
  if (!kept) statusBar()->showMessage(stars_->Problem());
  return kept;
}

const PictureInfo* GalleryWindow::InfoOf(const QString& path) const {
  const int source = model_->Row(path);
  if (source < 0 || model_->At(source).thumbnail == nullptr) return nullptr;
  return &model_->At(source).thumbnail->info;
}

void GalleryWindow::UpdatePictureActions() {
  const QString path = CurrentPath();
  const PictureInfo* info = path.isEmpty() ? nullptr : InfoOf(path);
  const bool map = info != nullptr && info->kind == PictureInfo::Kind::kMap;
  for (QAction* action : {openAction_, starAction_, showInFolderAction_, trashAction_})
    action->setEnabled(!path.isEmpty());
  starAction_->setText(!path.isEmpty() && model_->IsStarred(path) ? QStringLiteral("Uns&tar")
                                                                  : QStringLiteral("S&tar"));
  neighboursAction_->setEnabled(map);
  copyCodeAction_->setEnabled(map && !info->code.empty());
  copyCommandAction_->setEnabled(map && !RenderCommand(info->text).empty());
}

void GalleryWindow::ShowContextMenu(const QPoint& position) {
  const QModelIndex index = list_->indexAt(position);
  if (!index.isValid()) return;
  // The menu acts on the picture under the pointer: it is selected, and
  // the selection stays on it however the rows move while the menu is open.
  list_->setCurrentIndex(index);
  menuOpen_ = true;
  pictureMenu_->exec(list_->viewport()->mapToGlobal(position));
  menuOpen_ = false;
  if (!Holding()) ShowHeld();
}

bool GalleryWindow::CopyCode(const QString& path) {
  const PictureInfo* info = InfoOf(path);
  if (info == nullptr || info->kind != PictureInfo::Kind::kMap || info->code.empty()) {
    statusBar()->showMessage(
        QStringLiteral("%1 names no map: there is no code to copy.").arg(QFileInfo(path).fileName()));
    return false;
  }
  QApplication::clipboard()->setText(QString::fromStdString(info->code));
  statusBar()->showMessage(QStringLiteral("Copied %1.").arg(QString::fromStdString(info->code)));
  return true;
}

bool GalleryWindow::CopyCommand(const QString& path) {
  const PictureInfo* info = InfoOf(path);
  const std::string command =
      info != nullptr && info->kind == PictureInfo::Kind::kMap ? RenderCommand(info->text) : std::string();
  if (command.empty()) {
    statusBar()->showMessage(QStringLiteral("%1 names no map: there is no command that renders it.")
                                 .arg(QFileInfo(path).fileName()));
    return false;
  }
  QApplication::clipboard()->setText(QString::fromStdString(command));
  statusBar()->showMessage(
      QStringLiteral("Copied the command that renders %1.").arg(QFileInfo(path).fileName()));
  return true;
}

bool GalleryWindow::ShowInFolder(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) return true;
  statusBar()->showMessage(
      QStringLiteral("No program could show the folder %1.").arg(QDir::toNativeSeparators(folder)));
  return false;
}

bool GalleryWindow::MoveToTrash(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  if (!QFile::moveToTrash(path)) {
    statusBar()->showMessage(QStringLiteral("Could not move %1 to the trash: it is where it was.").arg(name));
    return false;
  }
  model_->Remove(path);
  heldWritten_.removeAll(path);
  heldPaths_.remove(path);
  heldThumbnails_.remove(path);
  ShowCounts();
  statusBar()->showMessage(QStringLiteral("Moved %1 to the trash.").arg(name));
  return true;
}

ViewerWindow* GalleryWindow::OpenViewer(int row) {
  if (row < 0 || row >= Count()) return nullptr;
  const QString path = Path(row);
  auto* viewer = new ViewerWindow(path, parts_, useInForm_, this);
  viewer->setWindowFlag(Qt::Window);
  // Its Star is the gallery's: kept in the same file, shown on both. It
  // records the view the viewer shows.
  auto* star = new QAction(QStringLiteral("S&tar"), viewer);
  star->setObjectName(QStringLiteral("starPicture"));
  star->setCheckable(true);
  star->setShortcut(QKeySequence(Qt::Key_S));
  star->setChecked(stars_->Has(path));
  connect(star, &QAction::triggered, this, [this, path, viewer, star](bool starred) {
    const bool shown = viewer->Info().kind == PictureInfo::Kind::kMap;
    const PictureInfo* info = shown ? &viewer->Info() : InfoOf(path);
    const PictureFrame frame = viewer->Frame();
    StarPath(path, starred, info, shown ? &frame : nullptr);
    star->setChecked(stars_->Has(path));
  });
  connect(stars_, &FavouriteStars::Changed, star,
          [this, path, star] { star->setChecked(stars_->Has(path)); });
  viewer->AddPictureAction(star);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
  return viewer;
}

NeighboursWindow* GalleryWindow::OpenNeighbours(const QString& path) {
  const int source = model_->Row(path);
  if (source < 0) return nullptr;
  const std::shared_ptr<const Thumbnail>& thumbnail = model_->At(source).thumbnail;
  if (thumbnail == nullptr || thumbnail->info.kind != PictureInfo::Kind::kMap) {
    statusBar()->showMessage(
        QStringLiteral("%1 names no map: it has no neighbours.").arg(QFileInfo(path).fileName()));
    return nullptr;
  }
  auto* window = new NeighboursWindow(thumbnail->info.text, ViewerWindow::MapOpener(parts_), this);
  window->UseForAnimation(parts_.prompts, parts_.videoChoices);
  window->setWindowFlag(Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}
