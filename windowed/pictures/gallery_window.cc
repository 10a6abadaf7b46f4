#include "windowed/pictures/gallery_window.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QSlider>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/picture_score.h"
#include "windowed/pictures/neighbours_window.h"
#include "windowed/widgets/program_icon.h"

namespace {

/// Between two cells.
constexpr int kCellSpacing = 8;

/// The mark of a starred picture under its thumbnail.
const QChar kStar(0x2605);

/// The range of the "Hide below" floor: that of the scores.
constexpr int kLowestScore = 0;
constexpr int kHighestScore = 100;

/// The View text of a picture of a map, as its PNG gives it; empty for one
/// that names no map.
std::string ViewText(const PictureInfo& info) {
  if (info.kind != PictureInfo::Kind::kMap) return "";
  for (const TextChunk& chunk : PictureChunks(info.text))
    if (chunk.first == kViewKey) return chunk.second;
  return "";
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

  /// Puts path at the top (moving it there when listed already).
  void AddFirst(const QString& path) {
    const int row = Row(path);
    if (row >= 0) {
      beginRemoveRows(QModelIndex(), row, row);
      if (items_[static_cast<size_t>(row)].thumbnail == nullptr) --pending_;
      items_.erase(items_.begin() + row);
      endRemoveRows();
    }
    beginInsertRows(QModelIndex(), 0, 0);
    items_.insert(items_.begin(), Item{path, nullptr, {}});
    ++pending_;
    // Every row below moves: once per picture a run writes, not per
    // thumbnail.
    IndexRows();
    endInsertRows();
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

  /// Marks the pictures whose paths are in starred.
  void SetStarred(const QSet<QString>& starred) {
    starred_ = starred;
    if (!items_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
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
    : QMainWindow(parent), parts_(parts), useInForm_(std::move(useInForm)), favourites_(FavouritesPath()),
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
  empty_ = new QLabel;
  empty_->setObjectName(QStringLiteral("emptyFolder"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  views_ = new QStackedWidget(this);
  views_->addWidget(list_);
  views_->addWidget(empty_);
  setCentralWidget(views_);
  QToolBar* tools = addToolBar(QStringLiteral("Gallery"));
  tools->setMovable(false);
  tools->addAction(QStringLiteral("&Open Folder..."), this, &GalleryWindow::ChooseFolder);
  tools->addAction(QStringLiteral("&Refresh"), this, [this] { OpenFolder(folder_); });
  tools->addSeparator();
  auto* orderLabel = new QLabel(QStringLiteral("S&ort:"));
  orderBox_ = new QComboBox;
  orderBox_->setObjectName(QStringLiteral("galleryOrder"));
  // In the order of GalleryOrder.
  orderBox_->addItems({QStringLiteral("Score"), QStringLiteral("Newest"), QStringLiteral("Name")});
  orderBox_->setCurrentIndex(static_cast<int>(GalleryOrder::kNewest));
  orderLabel->setBuddy(orderBox_);
  tools->addWidget(orderLabel);
  tools->addWidget(orderBox_);
  tools->addSeparator();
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
  tools->addWidget(hideLabel);
  tools->addWidget(hideBelow_);
  tools->addWidget(hideBelowValue_);
  tools->addSeparator();
  favouritesOnly_ = new QCheckBox(QStringLiteral("&Favourites only"));
  favouritesOnly_->setObjectName(QStringLiteral("favouritesOnly"));
  tools->addWidget(favouritesOnly_);
  connect(orderBox_, &QComboBox::activated, this,
          [this](int index) { SetOrder(static_cast<GalleryOrder>(index)); });
  connect(hideBelow_, &QSlider::valueChanged, this, [this](int floor) {
    hideBelowValue_->setNum(floor);
    filter_->SetHideBelow(floor);
    ShowCounts();
  });
  connect(favouritesOnly_, &QCheckBox::toggled, this, [this](bool only) {
    if (only) LoadFavourites();  // another window may have starred some
    filter_->SetFavouritesOnly(only);
    ShowCounts();
  });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, &GalleryWindow::ShowContextMenu);
  const QSize grid = list_->gridSize();
  resize(5 * grid.width() + 40, 3 * grid.height() + 80);

  connect(&worker_, &ThumbnailWorker::Listed, this, &GalleryWindow::TakeListing);
  connect(&worker_, &ThumbnailWorker::Made, this, &GalleryWindow::TakeThumbnail);
  connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { OpenViewer(index.row()); });
  LoadFavourites();
  OpenFolder(folder);
}

GalleryWindow::~GalleryWindow() = default;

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

void GalleryWindow::TakeListing(quint64 listing, const QString&, const QList<ListedFile>& files,
                                const QString& problem) {
  if (listing != listing_) return;  // a folder left, or listed again, since
  problem_ = problem;
  model_->Reset(files);
  for (const ListedFile& file : files) worker_.Make(file.path, false);
  // Nothing is read yet: no score.
  FollowDefaultOrder(false);
  ShowCounts();
  emit Listed();
}

void GalleryWindow::TakeThumbnail(const std::shared_ptr<const Thumbnail>& thumbnail) {
  if (!model_->Take(thumbnail)) return;  // of a folder left since
  if (GalleryModel::Score(model_->At(model_->Row(thumbnail->path)))) FollowDefaultOrder(true);
  ShowCounts();
  emit ThumbnailShown(thumbnail->path);
}

void GalleryWindow::PictureWritten(const QString& path) {
  const QFileInfo file(path);
  if (QDir(file.absolutePath()) != QDir(folder_) || !worker_.IsPictureName(file.fileName())) return;
  model_->AddFirst(file.absoluteFilePath());
  worker_.Make(file.absoluteFilePath(), true);
  ShowCounts();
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
  statusBar()->showMessage(text);
}

int GalleryWindow::Count() const { return filter_->rowCount(); }
QString GalleryWindow::Path(int row) const { return model_->At(SourceRow(*filter_, row)).path; }
QString GalleryWindow::Caption(int row) const {
  return GalleryModel::Caption(model_->At(SourceRow(*filter_, row)));
}
QString GalleryWindow::Label(int row) const { return model_->Text(model_->At(SourceRow(*filter_, row))); }
int GalleryWindow::Pending() const { return model_->Pending(); }

GalleryOrder GalleryWindow::Order() const { return filter_->Order(); }

void GalleryWindow::SetOrder(GalleryOrder order) {
  orderChosen_ = true;
  orderBox_->setCurrentIndex(static_cast<int>(order));
  filter_->SetOrder(order);
}

void GalleryWindow::SetHideBelow(int floor) { hideBelow_->setValue(floor); }

void GalleryWindow::SetFavouritesOnly(bool only) { favouritesOnly_->setChecked(only); }

void GalleryWindow::FollowDefaultOrder(bool scored) {
  if (orderChosen_) return;
  const GalleryOrder order = scored ? GalleryOrder::kScore : GalleryOrder::kNewest;
  if (order == filter_->Order()) return;
  orderBox_->setCurrentIndex(static_cast<int>(order));
  filter_->SetOrder(order);
}

void GalleryWindow::LoadFavourites() {
  if (!favourites_.Load()) statusBar()->showMessage(QString::fromStdString(favourites_.Problem()));
  QSet<QString> starred;
  for (const Favourite& favourite : favourites_.All()) starred.insert(QString::fromStdString(favourite.path));
  model_->SetStarred(starred);
}

bool GalleryWindow::IsStarred(int row) const { return model_->IsStarred(Path(row)); }

bool GalleryWindow::SetStarred(int row, bool starred) {
  if (row < 0 || row >= Count()) return false;
  const GalleryModel::Item& item = model_->At(SourceRow(*filter_, row));
  return StarPath(item.path, starred, item.thumbnail ? &item.thumbnail->info : nullptr);
}

bool GalleryWindow::StarPath(const QString& path, bool starred, const PictureInfo* info) {
  Favourite favourite;
  favourite.path = path.toStdString();
  if (info != nullptr && info->kind == PictureInfo::Kind::kMap) {
    favourite.code = info->code;
    favourite.view = ViewText(*info);
  }
  const bool kept = favourites_.Set(favourite, starred);
  if (!kept) statusBar()->showMessage(QString::fromStdString(favourites_.Problem()));
  LoadFavourites();
  emit FavouritesChanged();
  if (kept) ShowCounts();
  return kept;
}

void GalleryWindow::ShowContextMenu(const QPoint& position) {
  const QModelIndex index = list_->indexAt(position);
  if (!index.isValid()) return;
  const int row = index.row();
  const bool starred = IsStarred(row);
  QMenu menu(this);
  // Rows move as thumbnails come in while the menu is open: the picture is
  // found again by its path.
  const QString path = Path(row);
  menu.addAction(starred ? QStringLiteral("Uns&tar") : QStringLiteral("S&tar"), this, [this, path, starred] {
    const int source = model_->Row(path);
    if (source < 0) return;
    const GalleryModel::Item& item = model_->At(source);
    StarPath(path, !starred, item.thumbnail ? &item.thumbnail->info : nullptr);
  });
  menu.addAction(QStringLiteral("&Neighbours"), this, [this, path] { OpenNeighbours(path); });
  menu.exec(list_->viewport()->mapToGlobal(position));
}

ViewerWindow* GalleryWindow::OpenViewer(int row) {
  if (row < 0 || row >= Count()) return nullptr;
  const QString path = Path(row);
  auto* viewer = new ViewerWindow(path, parts_, useInForm_, this);
  viewer->setWindowFlag(Qt::Window);
  // Its Star is the gallery's: kept in the same file, shown on both.
  auto* star = new QAction(QStringLiteral("S&tar"), viewer);
  star->setObjectName(QStringLiteral("starPicture"));
  star->setCheckable(true);
  star->setShortcut(QKeySequence(Qt::Key_S));
  star->setChecked(model_->IsStarred(path));
  connect(star, &QAction::triggered, this, [this, path, viewer, star](bool starred) {
    const int source = model_->Row(path);
    const PictureInfo* info =
        source >= 0 && model_->At(source).thumbnail ? &model_->At(source).thumbnail->info : &viewer->Info();
    StarPath(path, starred, info);
    star->setChecked(model_->IsStarred(path));
  });
  connect(this, &GalleryWindow::FavouritesChanged, star,
          [this, path, star] { star->setChecked(model_->IsStarred(path)); });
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
  window->setWindowFlag(Qt::Window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}
