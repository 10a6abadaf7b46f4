/*
 * Holds a render and paints it into an image; Colour does nothing until Take has handed one over.
 */
#include "windowed/picture_windows/shown_view.h"

#include <QSize>
#include <cstddef>
#include <utility>

void ShownView::Take(std::shared_ptr<const RenderedView> view) {
  view_ = std::move(view);
  // These are raw pointers into view_'s arrays: view_, set first, keeps them alive.
  recolouring_ = std::make_unique<Recolouring>(
      KeptView{view_->frame.width, view_->frame.height, view_->counts.data(), view_->distances.data()});
}

void ShownView::Colour(const Palette& palette, const Colouring& colouring) {
  if (view_ == nullptr) return;
  const QSize size(view_->frame.width, view_->frame.height);
  if (image_.size() != size || image_.format() != QImage::Format_RGB32) {
    image_ = QImage(size, QImage::Format_RGB32);
  }
  static_assert(sizeof(QRgb) == sizeof(Rgb32));
  // The stride counts pixels, not bytes: 2560 bytes a line give 640.
  recolouring_->Colour(palette, colouring, reinterpret_cast<Rgb32*>(image_.bits()),
                       image_.bytesPerLine() / static_cast<ptrdiff_t>(sizeof(Rgb32)));
}
