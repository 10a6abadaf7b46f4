// The view a viewer shows: the last render it took, kept with its escape
// counts and distances, or an image that names no map; and its picture. A
// render is coloured straight into the picture's own pixels (Recolouring),
// and a picture of the same size is coloured over, so colour cycling
// allocates nothing.
#pragma once

#include <QImage>
#include <memory>

#include "engine/map/palette_entries.h"
#include "engine/map/settings.h"
#include "windowed/picture_windows/render_worker.h"
#include "windowed/pictures/recolouring.h"

class ShownView {
 public:
  /// Keeps view, to be coloured.
  void Take(std::shared_ptr<const RenderedView> view);
  /// An image that names no map, shown as it is.
  void TakeImage(const QImage& image) { image_ = image; }
  /// Colours the render kept with palette and colouring; none: nothing.
  void Colour(const Palette& palette, const Colouring& colouring);

  /// The render kept; null before the first, and for an image.
  const std::shared_ptr<const RenderedView>& View() const { return view_; }
  const QImage& Image() const { return image_; }

 private:
  std::shared_ptr<const RenderedView> view_;
  QImage image_;
  /// Colours view_ again; made with it, as it points into its arrays.
  std::unique_ptr<Recolouring> recolouring_;
};
