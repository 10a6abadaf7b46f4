/*
 * Lays the canvas out over a wrapped line of bounds and fills the status bar with the orbit, the
 * point and the progress. The constructor builds the widgets once and later calls reuse them.
 * ShowBounds also keeps a height and the width it was measured for between calls; NewView clears
 * that height when another view is chosen.
 */
#include "windowed/picture_windows/viewer_status.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

/// Pixels around the line of bounds.
constexpr int kBoundsMargin = 3;

}  // namespace

ViewerStatus::ViewerStatus(QMainWindow* window, QWidget* central, QWidget* canvas) : window_(window) {
  bounds_ = new QLabel(central);
  bounds_->setWordWrap(true);
  bounds_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  bounds_->setContentsMargins(kBoundsMargin, kBoundsMargin, kBoundsMargin, kBoundsMargin);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Stretch 1 gives the canvas all the spare height, so an extra line of bounds is taken from the
  // canvas.
  layout->addWidget(canvas, 1);
  layout->addWidget(bounds_);
  window->setCentralWidget(central);
  orbit_ = new QLabel(window);
  orbit_->hide();
  window->statusBar()->addPermanentWidget(orbit_);
  point_ = new QLabel(window);
  progress_ = new QProgressBar(window);
  progress_->setMaximumWidth(160);
  progress_->hide();
  window->statusBar()->addPermanentWidget(point_);
  window->statusBar()->addPermanentWidget(progress_);
}

void ViewerStatus::Tell(const QString& message) { window_->statusBar()->showMessage(message, kMessageMs); }

void ViewerStatus::Quiet() { window_->statusBar()->clearMessage(); }

void ViewerStatus::ShowBounds(const QString& text, int width) {
  bounds_->setText(text);
  if (width != boundsWidth_) {
    boundsWidth_ = width;
    boundsHeight_ = 0;
  }
  // At width 320, a text needing 40 pixels and then one needing 20 keep 40; at width 321 the
  // height starts again from the new text's own need.
  boundsHeight_ = std::max(boundsHeight_, bounds_->heightForWidth(width));
  bounds_->setMinimumHeight(boundsHeight_);
}

void ViewerStatus::ShowInstead(const QString& text) { bounds_->setText(text); }

void ViewerStatus::ShowPoint(const QString& text) { point_->setText(text); }

void ViewerStatus::ShowOrbit(const QString& summary) {
  orbit_->setText(summary);
  orbit_->setVisible(!summary.isEmpty());
}

void ViewerStatus::StartProgress(int rows) {
  progress_->setRange(0, rows);
  progress_->setValue(0);
  progress_->show();
}

void ViewerStatus::ShowProgress(int done, int rows) {
  progress_->setRange(0, rows);
  progress_->setValue(done);
}

void ViewerStatus::HideProgress() { progress_->hide(); }
