// The pixels of a picture file for the gallery and the viewer: read by what
// the file holds, not by its name, and never with pixels the file does not
// give.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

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
