/*
 * Orders and filters pictures by their values alone. OrderPictures sorts indices, so the caller's
 * vector stays as it was, and ShownBefore is the one comparison behind all three orders.
 */
#include "windowed/pictures/gallery_order.h"

#include <algorithm>
#include <numeric>

namespace {

bool NameBefore(const OrderedPicture& a, const OrderedPicture& b) {
  if (a.name != b.name) return a.name < b.name;
  return a.path < b.path;
}

}  // namespace

bool ShownBefore(const OrderedPicture& a, const OrderedPicture& b, GalleryOrder order) {
  switch (order) {
    case GalleryOrder::kScore:
      if (a.score.has_value() != b.score.has_value()) return a.score.has_value();
      // Here both have a score or both lack one, so checking a's is enough to read b's. Scores
      // must not be NaN, or the order would no longer be strict weak.
      if (a.score && *a.score != *b.score) return *a.score > *b.score;
      return NameBefore(a, b);
    case GalleryOrder::kNewest: return a.listed < b.listed;
    case GalleryOrder::kName: return NameBefore(a, b);
  }
  return false;
}

std::vector<size_t> OrderPictures(const std::vector<OrderedPicture>& pictures, GalleryOrder order) {
  std::vector<size_t> indices(pictures.size());
  std::iota(indices.begin(), indices.end(), size_t{0});
  std::stable_sort(indices.begin(), indices.end(),
                   [&](size_t a, size_t b) { return ShownBefore(pictures[a], pictures[b], order); });
  return indices;
}

bool IsShown(const OrderedPicture& picture, double hideBelow, bool favouritesOnly) {
  if (favouritesOnly && !picture.favourite) return false;
  // The floor itself is shown: 40.0 stays at a floor of 40 and goes at 41.
  return !picture.score || *picture.score >= hideBelow;
}

GalleryOrder DefaultOrder(const std::vector<OrderedPicture>& pictures) {
  const bool scored = std::any_of(pictures.begin(), pictures.end(),
                                  [](const OrderedPicture& picture) { return picture.score.has_value(); });
  return scored ? GalleryOrder::kScore : GalleryOrder::kNewest;
}
