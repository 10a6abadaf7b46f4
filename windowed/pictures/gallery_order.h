// The orders the gallery shows its pictures in, and which of them it hides:
// by score (highest first), newest first (the order they were listed in), or
// by file name; a floor under which scored pictures are hidden, and whether
// only favourites are shown.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class GalleryOrder {
  kScore,   ///< highest score first; ties by name; pictures without one last, by name
  kNewest,  ///< as listed: newest first
  kName,    ///< by file name, then path
};

/// What ordering and hiding look at of one picture.
struct OrderedPicture {
  std::string name;             ///< the file name
  std::string path;             ///< breaks ties between equal names
  size_t listed = 0;            ///< its place in the listing, newest first
  std::optional<double> score;  ///< none for a picture without a Score text
  bool favourite = false;
};

/// Whether a is shown before b in order. A strict weak order.
bool ShownBefore(const OrderedPicture& a, const OrderedPicture& b, GalleryOrder order);

/// The indices of pictures in the order they are shown.
std::vector<size_t> OrderPictures(const std::vector<OrderedPicture>& pictures, GalleryOrder order);

/// Whether a picture is shown: one scoring below hideBelow is not (one
/// without a score always is), nor one that is no favourite when only
/// favourites are asked for.
bool IsShown(const OrderedPicture& picture, double hideBelow, bool favouritesOnly);

/// The order shown until the user chooses one: by score when any picture
/// has one, else newest first.
GalleryOrder DefaultOrder(const std::vector<OrderedPicture>& pictures);
