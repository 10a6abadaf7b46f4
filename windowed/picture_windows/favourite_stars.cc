/*
 * Passes calls on to Favourites and, around Refresh and Set, compares its version before and
 * after, emitting Changed only when it moved. The signal goes out before the result is returned,
 * and does not depend on that result.
 */
#include "windowed/picture_windows/favourite_stars.h"

FavouriteStars::FavouriteStars(std::string path, QObject* parent)
    : QObject(parent), favourites_(std::move(path)) {}

bool FavouriteStars::Refresh() {
  const uint64_t version = favourites_.Version();
  const bool read = favourites_.Refresh();
  TellIfChanged(version);
  return read;
}

bool FavouriteStars::Has(const QString& path) const { return favourites_.Has(path.toStdString()); }

bool FavouriteStars::Set(const Favourite& favourite, bool starred) {
  const uint64_t version = favourites_.Version();
  const bool kept = favourites_.Set(favourite, starred);
  TellIfChanged(version);
  return kept;
}

void FavouriteStars::TellIfChanged(uint64_t version) {
  if (favourites_.Version() != version) emit Changed();
}
