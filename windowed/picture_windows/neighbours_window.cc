/*
 * Shows the maps near a centre map as a grid of small pictures, ranked by score as they arrive.
 * ShowCentre starts a new batch of renders. Each result comes back as a signal to Take or Fail,
 * which drop it unless its batch number equals batch_. Take gives the score to list_, which
 * answers with the row to insert at, and ShowState then redraws everything around the grid. Go and
 * Back change the list's centre and run ShowCentre again, while More only adds to the running
 * batch. Rows are ranks and shift as results come in, so a map is found through the index stored
 * in its item, by IndexAt.
 */
#include "windowed/picture_windows/neighbours_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QVBoxLayout>
#include <utility>

#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "engine/picture/map_scores.h"
#include "engine/picture/picture_score.h"
#include "windowed/picture_windows/animate_dialog.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/window_placement.h"

namespace {

/// Between two cells, and the room around a cell's picture and label.
constexpr int kCellSpacing = 8;
constexpr int kCellMargin = 16;
/// Lines under each picture: the code and the score.
constexpr int kLabelLines = 2;
/// The columns and rows of pictures the window opens with room for.
constexpr int kFirstColumns = 6;
constexpr int kFirstRows = 3;
/// The centre's text, larger than the labels.
constexpr double kHeadingScale = 1.25;
/// The id the centre's own picture is rendered under; a map's is its index.
constexpr int kCentreId = -1;
/// Where a list item keeps its map's index, and its picture.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

/// The colours a view is shown in: those it records, or its gradient's,
/// else the built-in ones (a colormap file is not read here: a view opened
/// from a viewer records its colours).
Palette PaletteOfView(const PictureText& view) {
  if (view.palette) return PaletteOf(*view.palette);
  if (const std::optional<CycleColours> named = GradientOfName(view.paletteName)) return PaletteOf(*named);
  return BuiltinPalette();
}

QString ScoreLine(double score) {
  return QStringLiteral("Score %1").arg(QString::fromStdString(ScoreText(score)));
}

}  // namespace

NeighboursWindow::NeighboursWindow(const PictureText& view, OpenMap openMap, QWidget* parent)
    : QMainWindow(parent), openMap_(std::move(openMap)), view_(view), look_(view),
      palette_(PaletteOfView(view)), list_(view.set, kFirstMutationSeed) {
  setWindowIcon(ProgramIcon());
  look_.frame = Resized(view.frame, kThumbnailWidth, kThumbnailHeight);
  look_.smoothing = 0;

  // The centre at the top: its picture, its code, score and trail, and the
  // buttons that move along the trail or add maps.
  centrePicture_ = new QLabel;
  centrePicture_->setFixedSize(kThumbnailWidth, kThumbnailHeight);
  centrePicture_->setObjectName(QStringLiteral("centrePicture"));
  centreText_ = new QLabel;
  centreText_->setObjectName(QStringLiteral("centreText"));
  centreText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  centreText_->setTextFormat(Qt::PlainText);
  centreText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont heading = centreText_->font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * kHeadingScale);
  centreText_->setFont(heading);
  auto* hint = new QLabel(
      QStringLiteral("Double-click a map to view it; Go (Enter) makes the selected map the centre."));
  hint->setWordWrap(true);
  back_ = new QPushButton(QStringLiteral("&Back"));
  back_->setToolTip(QStringLiteral("The centre before this one (Backspace)"));
  back_->setShortcut(QKeySequence(Qt::Key_Backspace));
  go_ = new QPushButton(QStringLiteral("&Go"));
  go_->setToolTip(QStringLiteral("Makes the selected map the centre (Enter)"));
  more_ = new QPushButton(QStringLiteral("&More"));
  more_->setToolTip(QStringLiteral("Adds eight more random mutations of the centre"));
  animate_ = new QPushButton(QStringLiteral("&Animate Trail..."));
  animate_->setToolTip(QStringLiteral("A morph video through the maps of the trail, the centre last"));
  saveKeyframes_ = new QPushButton(QStringLiteral("Save &Keyframes..."));
  saveKeyframes_->setToolTip(QStringLiteral("The maps of the trail as a keyframe file for ombrith"));
  for (QPushButton* button : {back_, go_, more_, animate_, saveKeyframes_}) button->setAutoDefault(false);
  for (QPushButton* button : {animate_, saveKeyframes_}) button->setVisible(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(go_);
  buttons->addWidget(more_);
  buttons->addWidget(animate_);
  buttons->addWidget(saveKeyframes_);
  buttons->addStretch(1);
  auto* centreColumn = new QVBoxLayout;
  centreColumn->addWidget(centreText_, 1);
  centreColumn->addWidget(hint);
  centreColumn->addLayout(buttons);
  auto* top = new QHBoxLayout;
  top->addWidget(centrePicture_);
  top->addLayout(centreColumn, 1);

  thumbnails_ = new QListWidget;
  thumbnails_->setObjectName(QStringLiteral("neighbours"));
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setIconSize(QSize(kThumbnailWidth, kThumbnailHeight));
  // The height leaves room for the label in the list's own font: with a line spacing of 17 a cell
  // is the picture plus 2 * 17 + 16 = 50 pixels high, and the grid step below adds 8 more.
  const QSize cell(kThumbnailWidth + kCellMargin,
                   kThumbnailHeight + kLabelLines * thumbnails_->fontMetrics().lineSpacing() + kCellMargin);
  thumbnails_->setGridSize(cell + QSize(kCellSpacing, kCellSpacing));
  thumbnails_->setUniformItemSizes(true);
  // The user cannot drag the items about, so the order on screen stays the order of the rows.
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setResizeMode(QListView::Adjust);
  thumbnails_->setTextElideMode(Qt::ElideNone);
  thumbnails_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Lets eventFilter see Enter before the list handles the key itself.
  thumbnails_->installEventFilter(this);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(top);
  layout->addWidget(thumbnails_, 1);
  setCentralWidget(central);
  const QSize grid = thumbnails_->gridSize();
  resize(kFirstColumns * grid.width() + 48, kFirstRows * grid.height() + kThumbnailHeight + 96);
  FitOnScreen(this);

  connect(back_, &QPushButton::clicked, this, &NeighboursWindow::Back);
  connect(go_, &QPushButton::clicked, this, &NeighboursWindow::Go);
  connect(more_, &QPushButton::clicked, this, &NeighboursWindow::More);
  connect(animate_, &QPushButton::clicked, this, &NeighboursWindow::AnimateTrail);
  connect(saveKeyframes_, &QPushButton::clicked, this, &NeighboursWindow::SaveTrailKeyframes);
  // The row is looked up at the moment of the click, since an item's row changes when a better map
  // is inserted above it.
  connect(thumbnails_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenViewer(thumbnails_->row(item)); });
  connect(thumbnails_, &QListWidget::itemSelectionChanged, this, &NeighboursWindow::ShowState);
  connect(&renderer_, &NeighbourRenderer::Rendered, this, &NeighboursWindow::Take);
  connect(&renderer_, &NeighbourRenderer::Failed, this, &NeighboursWindow::Fail);
  // Comes last because it fills the widgets made above and starts the renders, whose signals must
  // be connected by then.
  ShowCentre();
}

NeighboursWindow::~NeighboursWindow() = default;

void NeighboursWindow::ShowCentre() {
  // Must come before the Add calls below, which render with the look and palette given here.
  // Results of the centre before may still be waiting in the event queue; the new number makes
  // Take and Fail ignore them.
  batch_ = renderer_.Restart(look_, palette_);
  // These are indexes into the maps of the centre before, and would mark the wrong maps of this
  // one.
  failed_.clear();
  thumbnails_->clear();
  centreImage_ = QImage();
  setWindowTitle(
      list_.CentreCode().empty()
          ? QStringLiteral("Neighbours - Drovik")
          : QStringLiteral("Neighbours of %1 - Drovik").arg(QString::fromStdString(list_.CentreCode())));
  // Queued ahead of the maps, under an id that no index can equal. A centre without a code is not
  // rendered, so its picture stays blank.
  if (!list_.CentreCode().empty()) renderer_.Add(kCentreId, list_.Centre());
  for (size_t i = 0; i < list_.Maps().size(); ++i) renderer_.Add(static_cast<int>(i), list_.Maps()[i].set);
  ShowState();
}

// Puts one finished render in its place. The row from list_.Score is right for the grid only while
// the grid holds the maps scored so far in rank order: with scores 5 and 3 shown, a map scoring 4
// goes in at row 1 and the 3 moves to row 2.
void NeighboursWindow::Take(quint64 batch, int id, double score, const QImage& image) {
  if (batch != batch_) return;  // of a centre left since
  if (id == kCentreId) {
    list_.SetCentreScore(score);
    centreImage_ = image;
    ShowState();
    return;
  }
  const std::optional<size_t> row = list_.Score(static_cast<size_t>(id), score);
  if (!row) return;
  const Neighbour& map = list_.Maps()[static_cast<size_t>(id)];
  const QString code = QString::fromStdString(map.code);
  auto* item =
      new QListWidgetItem(QIcon(QPixmap::fromImage(image)), code + QLatin1Char('\n') + ScoreLine(score));
  // The index stays true for as long as this centre is shown, unlike the row.
  item->setData(kIndexRole, id);
  // Kept beside the icon so that Image can hand back the rendered pixels themselves.
  item->setData(kImageRole, image);
  item->setToolTip(map.oneStep ? QStringLiteral("%1: one letter from the centre").arg(code)
                               : QStringLiteral("%1: a random mutation of the centre").arg(code));
  thumbnails_->insertItem(static_cast<int>(*row), item);
  // Runs before the signal, so that a listener finds the buttons and the status bar already up to
  // date.
  ShowState();
  emit ThumbnailShown();
}

// Counts a map that gave no picture as done, so that Pending can still reach 0. The centre's id,
// -1, is kept out of failed_, which holds indexes of maps only.
void NeighboursWindow::Fail(quint64 batch, int id) {
  if (batch != batch_) return;
  if (id != kCentreId) failed_.insert(static_cast<size_t>(id));
  statusBar()->showMessage(QStringLiteral("Not enough memory to render every map."));
  ShowState();
  emit ThumbnailShown();
}

// Rebuilds the centre's picture, the text, the buttons and the status bar from the current state,
// so it can be called after any change and in any order. A preview frame goes before the centre's
// own picture, and with neither the place is cleared.
void NeighboursWindow::ShowState() {
  if (!previewImage_.isNull()) {
    centrePicture_->setPixmap(QPixmap::fromImage(
        previewImage_.scaled(centrePicture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } else if (centreImage_.isNull()) {
    centrePicture_->clear();
  } else {
    centrePicture_->setPixmap(QPixmap::fromImage(centreImage_));
  }
  centreText_->setText(CentreText());
  back_->setEnabled(!list_.Trail().empty());
  // A list can have a current row with nothing selected, so both are checked; Go itself reads the
  // selection.
  go_->setEnabled(IndexAt(thumbnails_->currentRow()).has_value() && !thumbnails_->selectedItems().isEmpty());
  more_->setEnabled(!list_.CentreCode().empty());
  for (QPushButton* button : {animate_, saveKeyframes_}) button->setEnabled(!list_.Trail().empty());
  if (list_.CentreCode().empty()) {
    statusBar()->showMessage(
        QStringLiteral("This map has no letter code: there are no maps one letter from it."));
  } else if (failed_.empty()) {
    // With 32 maps of which 20 are ranked and none failed, this reads "Rendering 12 of 32
    // maps...".
    const int pending = Pending();
    const int maps = static_cast<int>(list_.Maps().size());
    statusBar()->showMessage(pending > 0 ? QStringLiteral("Rendering %1 of %2 maps...").arg(pending).arg(maps)
                                         : QStringLiteral("%1 maps, best first").arg(maps));
  }
}

QString NeighboursWindow::CentreText() const {
  if (list_.CentreCode().empty()) return QStringLiteral("This map has no letter code.");
  QStringList lines;
  lines << QStringLiteral("Centre %1").arg(QString::fromStdString(list_.CentreCode()));
  lines << (list_.CentreScore() ? ScoreLine(*list_.CentreScore()) : QStringLiteral("Score ..."));
  const std::vector<std::string> trail = list_.Trail();
  if (!trail.empty()) {
    QStringList codes;
    for (const std::string& code : trail) codes << QString::fromStdString(code);
    lines << QStringLiteral("Trail %1").arg(codes.join(QStringLiteral(" \u2192 ")));
  }
  return lines.join(QLatin1Char('\n'));
}

int NeighboursWindow::Count() const { return thumbnails_->count(); }

// Gives nothing for a row out of range, including the -1 that currentRow returns when there is no
// current item. The other row methods rely on this check before they touch an item.
std::optional<size_t> NeighboursWindow::IndexAt(int row) const {
  if (row < 0 || row >= Count()) return std::nullopt;
  return static_cast<size_t>(thumbnails_->item(row)->data(kIndexRole).toInt());
}

QString NeighboursWindow::Code(int row) const {
  const std::optional<size_t> index = IndexAt(row);
  return index ? QString::fromStdString(list_.Maps()[*index].code) : QString();
}

double NeighboursWindow::Score(int row) const {
  const std::optional<size_t> index = IndexAt(row);
  // A map gets its score in Take before its item is inserted, so 0 stands in practice for a row
  // out of range.
  return index ? list_.Maps()[*index].score.value_or(0) : 0;
}

QImage NeighboursWindow::Image(int row) const {
  return IndexAt(row) ? thumbnails_->item(row)->data(kImageRole).value<QImage>() : QImage();
}

QString NeighboursWindow::Label(int row) const {
  return IndexAt(row) ? thumbnails_->item(row)->text() : QString();
}

// Of 32 maps with 20 ranked and 1 failed, 11 are pending. The subtraction is unsigned, so a map
// must never be both ranked and in failed_.
int NeighboursWindow::Pending() const {
  return static_cast<int>(list_.Maps().size() - list_.Ranked().size() - failed_.size());
}

void NeighboursWindow::Select(int row) {
  if (row < 0 || row >= Count()) return;
  // Also selects the item, and the selection signal then runs ShowState, which enables the Go
  // button.
  thumbnails_->setCurrentRow(row);
}

bool NeighboursWindow::Go() {
  const QList<QListWidgetItem*> selected = thumbnails_->selectedItems();
  if (selected.isEmpty()) return false;
  // Read before ShowCentre, which clears the list and deletes the selected item with it.
  const std::optional<size_t> index = IndexAt(thumbnails_->row(selected.front()));
  if (!index || !list_.Go(*index)) return false;
  ShowCentre();
  return true;
}

bool NeighboursWindow::Back() {
  if (!list_.Back()) return false;
  // The pictures of the centre returned to were not kept, so they are all rendered again.
  ShowCentre();
  return true;
}

// Queues only the maps that were added, in the current batch, so the pictures shown stay and
// renders in hand go on. This needs list_.More to append: with 32 maps before, the new ones take
// ids 32 and up, and the indexes stored in the items still hold.
void NeighboursWindow::More() {
  const size_t before = list_.Maps().size();
  list_.More();
  for (size_t i = before; i < list_.Maps().size(); ++i)
    renderer_.Add(static_cast<int>(i), list_.Maps()[i].set);
  ShowState();
}

QWidget* NeighboursWindow::OpenViewer(int row) {
  const std::optional<size_t> index = IndexAt(row);
  if (!index) return nullptr;
  // Starts from view_ and not look_, so the viewer gets the view at its full size and with its own
  // smoothing.
  PictureText text = view_;
  text.set = list_.Maps()[*index].set;
  // Records the very colours used here, so the viewer need not work them out from a palette name.
  text.palette = ColoursOf(palette_);
  return openMap_(text, this);
}

// Only the addresses of prompts and last are kept, so both must live as long as this window can
// use them.
void NeighboursWindow::UseForAnimation(Prompts& prompts, LastVideoChoices* last, MorphPreview::Screen screen) {
  prompts_ = &prompts;
  lastVideo_ = last;
  previewScreen_ = std::move(screen);
  for (QPushButton* button : {animate_, saveKeyframes_}) button->setVisible(true);
}

std::vector<WalkStop> NeighboursWindow::TrailStopsShown() const { return TrailStops(list_, view_.frame); }

void NeighboursWindow::AnimateTrail() {
  if (prompts_ == nullptr || list_.Trail().empty()) return;
  PictureText look = view_;
  look.palette = ColoursOf(palette_);
  // A copy, because the dialog takes its screen by move and the next call needs previewScreen_
  // again.
  MorphPreview::Screen screen = previewScreen_;
  if (!screen) {
    screen = [this](const QImage& frame) {
      // A null frame makes ShowState go back to the centre's own picture.
      previewImage_ = frame;
      ShowState();
    };
  }
  AnimateDialog dialog(look, TrailStopsShown(), view_.frame, palette_, *prompts_, std::move(screen), this);
  // Has to come before exec, which returns only when the dialog is closed.
  dialog.UseChoices(lastVideo_);
  dialog.exec();
  if (!dialog.Outcome().isEmpty()) statusBar()->showMessage(dialog.Outcome());
}

void NeighboursWindow::SaveTrailKeyframes() {
  if (prompts_ == nullptr) return;
  const QString said = AskAndSaveKeyframes(this, *prompts_, TrailStopsShown(), lastVideo_);
  if (!said.isEmpty()) statusBar()->showMessage(said);
}

void NeighboursWindow::closeEvent(QCloseEvent* event) {
  // Nothing more is wanted of the renders in hand, whether or not the
  // window is deleted now.
  renderer_.Stop();
  // Results already in the event queue carry the number of the batch just stopped, so Take and
  // Fail drop them once batch_ differs.
  batch_ = 0;
  QMainWindow::closeEvent(event);
}

// Takes both the main Enter key and the keypad's while the list has the focus. The key is consumed
// even when Go finds nothing selected, so the list never acts on it as well.
bool NeighboursWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == thumbnails_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Go();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
