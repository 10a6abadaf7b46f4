#include "windowed/pictures/gallery_window.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <vector>

#include "windowed/widgets/program_icon.h"

namespace {

/// Between two cells.
constexpr int kCellSpacing = 8;

}  // namespace

/// The gallery's pictures, newest first: listed at once, thumbnails as they
/// come.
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
      case Qt::DisplayRole: return Label(Caption(item));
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

  /// The most lines a caption has, the room around a cell's contents and
  /// the room the style keeps either side of a label.
  static constexpr int kLabelLines = 3;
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
};

GalleryWindow::GalleryWindow(const QString& folder, const PictureWindowParts& parts, UseInForm useInForm,
                             QWidget* parent)
    : QMainWindow(parent), parts_(parts), useInForm_(std::move(useInForm)),
      worker_(kThumbnailEdge, parts.thumbnails, parts.writtenMaps) {
  setWindowIcon(ProgramIcon());
  list_ = new QListView;
  model_ = new GalleryModel(this, list_->fontMetrics());
  list_->setModel(model_);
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
  const QSize grid = list_->gridSize();
  resize(5 * grid.width() + 40, 3 * grid.height() + 80);

  connect(&worker_, &ThumbnailWorker::Listed, this, &GalleryWindow::TakeListing);
  connect(&worker_, &ThumbnailWorker::Made, this, &GalleryWindow::TakeThumbnail);
  connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { OpenViewer(index.row()); });
  OpenFolder(folder);
}

GalleryWindow::~GalleryWindow() = default;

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
  ShowCounts();
  emit Listed();
}

void GalleryWindow::TakeThumbnail(const std::shared_ptr<const Thumbnail>& thumbnail) {
  if (!model_->Take(thumbnail)) return;  // of a folder left since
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
  if (pending > 0) text += QStringLiteral(", %1 being read").arg(pending);
  statusBar()->showMessage(text);
}

int GalleryWindow::Count() const { return model_->rowCount(); }
QString GalleryWindow::Path(int row) const { return model_->At(row).path; }
QString GalleryWindow::Caption(int row) const { return GalleryModel::Caption(model_->At(row)); }
int GalleryWindow::Pending() const { return model_->Pending(); }

ViewerWindow* GalleryWindow::OpenViewer(int row) {
  if (row < 0 || row >= Count()) return nullptr;
  auto* viewer = new ViewerWindow(Path(row), parts_, useInForm_, this);
  viewer->setWindowFlag(Qt::Window);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
  return viewer;
}
