// The user's favourites as all the program's windows share them: the file is
// read once, when first needed, and kept in memory; every star or unstar is
// told to each window that shows stars. The application object owns one for
// all its galleries and viewers.
#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "windowed/pictures/favourites.h"

class FavouriteStars : public QObject {
  Q_OBJECT

 public:
  /// The favourites kept in the file at path (FavouritesPath() for the
  /// user's), not read yet.
  explicit FavouriteStars(std::string path, QObject* parent = nullptr);

  /// Reads the file when it has not been read, or another program changed
  /// it since (Favourites::Refresh); false, with Problem() saying why, when
  /// it cannot be read.
  bool Refresh();
  /// Whether the picture at path is starred, by what was read last.
  bool Has(const QString& path) const;
  /// Stars or unstars a picture and saves the file (Favourites::Set); false,
  /// with Problem() saying why, when it could not be kept.
  bool Set(const Favourite& favourite, bool starred);
  QString Problem() const { return QString::fromStdString(favourites_.Problem()); }
  const Favourites& File() const { return favourites_; }

 signals:
  /// What is held changed: a star, an unstar, or the file read again.
  void Changed();

 private:
  /// Emits Changed when what is held is no longer what it was at version.
  void TellIfChanged(uint64_t version);

  Favourites favourites_;
};
