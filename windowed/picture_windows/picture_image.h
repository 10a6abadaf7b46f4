// The pixels of a picture file for the gallery and the viewer: read by what
// the file holds, not by its name, and never with pixels the file does not
// give; and what a viewer shows of a file.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

#include "windowed/pictures/picture_info.h"

class WrittenMaps;

/// The image in the file at path; null, with why in problem, when it cannot
/// be read. The decoder is chosen by the file's content, so a file named
/// like another format is still read, and no decoder is handed a file that
/// is not of its format (libpng would tell standard error so). A run-length
/// compressed bitmap is decoded here, with every pixel its runs skip set to
/// colour 0: Qt's decoder leaves those as the memory it was given. edge > 0:
/// scaled down to fit edge x edge. size: the picture's own size, when not
/// null. stop: as for StoppableFile.
QImage ReadPictureImage(const QString& path, int edge, const std::function<bool()>& stop, QSize* size,
                        QString* problem);

/// What a viewer shows of a picture file: what it says of its map and, for
/// an image that names none, its pixels.
struct ShownPicture {
  PictureInfo info;
  QImage image;
};

/// Reads the file at path as a viewer shows it (ReadPictureInfo with
/// writtenMaps); an image whose pixels cannot be read is kUnreadable, with
/// why. stop: as for StoppableFile.
ShownPicture ReadShownPicture(const QString& path, const WrittenMaps* writtenMaps,
                              const std::function<bool()>& stop);
