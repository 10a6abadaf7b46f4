/*
 * Turns a picture file into a QImage by one of two decoders, chosen from the file's first bytes:
 * run-length bitmaps go to the program's own decoder, everything else to QImageReader. Both read
 * through one StoppableFile, and ReadPictureImage then settles the reported size and the final
 * scaling for either. ReadShownPicture reads the file's information first and decodes pixels only
 * when that finds a plain image.
 */
#include "windowed/picture_windows/picture_image.h"

#include <QFile>
#include <QImageReader>
#include <string>

#include "windowed/picture_windows/stoppable_file.h"
#include "windowed/pictures/bitmap_file.h"

namespace {

/// The header of a run-length compressed bitmap at the file's start; none
/// for any other file.
std::optional<BitmapHeader> RunLengthHeader(QFile& file) {
  // Peeking leaves the read position at the start, so whichever decoder follows still sees the
  // whole file.
  const QByteArray start = file.peek(static_cast<qint64>(kBitmapHeaderBytes));
  if (!start.startsWith("BM")) return std::nullopt;
  std::string ignored;
  std::optional<BitmapHeader> header =
      ParseBitmapHeader(std::string_view(start.constData(), static_cast<size_t>(start.size())), &ignored);
  // An uncompressed bitmap is treated like any other format and goes to Qt.
  if (header && !header->RunLength()) header.reset();
  return header;
}

QImage DecodeRunLength(QFile& file, const BitmapHeader& header, QString* problem) {
  // The read is bounded by a figure worked out from the header, so a file with much data after its
  // pixels is not loaded whole.
  const QByteArray bytes = file.read(static_cast<qint64>(MostRunLengthFileBytes(header)));
  std::string why;
  const std::optional<std::vector<uint8_t>> indexes = DecodeRunLengthBitmap(
      header, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &why);
  if (!indexes) {
    *problem = QString::fromStdString(why);
    return {};
  }
  QImage image(header.width, header.height, QImage::Format_Indexed8);
  if (image.isNull()) {
    *problem = QStringLiteral("is too large to show");
    return {};
  }
  const std::vector<uint32_t> palette =
      BitmapPalette(header, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  QList<QRgb> colours(palette.begin(), palette.end());
  // An index past the colour table shows black.
  while (colours.size() < 256) colours.append(qRgb(0, 0, 0));
  image.setColorTable(colours);
  for (int y = 0; y < header.height; ++y) {
    // The indexes are packed without gaps, while QImage pads each scan line to a multiple of four
    // bytes. At width 5, row 2 starts at index 10 but at byte 16 of the image, so rows are copied
    // one at a time.
    const uint8_t* row = indexes->data() + static_cast<size_t>(y) * static_cast<size_t>(header.width);
    std::copy(row, row + header.width, image.scanLine(y));
  }
  return image;
}

QImage ReadWithQt(QFile& file, int edge, QSize* size, QString* problem) {
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  *size = reader.size();
  if (edge > 0 && size->isValid() && (size->width() > edge || size->height() > edge)) {
    // Rounding down can bring the short side to 0: 10000 x 10 fitted to edge 256 gives 256 x 0. At
    // least one pixel is kept, here 256 x 1.
    reader.setScaledSize(size->scaled(edge, edge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  }
  QImage image = reader.read();
  if (image.isNull()) *problem = reader.errorString();
  return image;
}

}  // namespace

QImage ReadPictureImage(const QString& path, int edge, const std::function<bool()>& stop, QSize* size,
                        QString* problem) {
  QSize ownSize;
  StoppableFile file(path, stop);
  if (!file.open(QIODevice::ReadOnly)) {
    *problem = file.errorString();
    return {};
  }
  QImage image;
  if (const std::optional<BitmapHeader> header = RunLengthHeader(file)) {
    image = DecodeRunLength(file, *header, problem);
    ownSize = image.size();
  } else {
    image = ReadWithQt(file, edge, &ownSize, problem);
  }
  // Some formats do not tell their size before decoding; the decoded image's size then stands in
  // for it.
  if (!ownSize.isValid()) ownSize = image.size();
  if (size != nullptr) *size = ownSize;
  // Catches what was decoded at full size: run-length bitmaps, and formats whose size the reader
  // could not tell beforehand.
  if (!image.isNull() && edge > 0 && (image.width() > edge || image.height() > edge)) {
    image = image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

ShownPicture ReadShownPicture(const QString& path, const WrittenMaps* writtenMaps,
                              const std::function<bool()>& stop) {
  ShownPicture picture;
  picture.info = ReadPictureInfo(QFile::encodeName(path).toStdString(), writtenMaps, stop);
  // When stopped here, the kind stays kImage while the image is null, so a caller that stops a
  // read must not take kImage as a promise of pixels.
  if (picture.info.kind != PictureInfo::Kind::kImage || stop()) return picture;
  QString problem;
  picture.image = ReadPictureImage(path, 0, stop, nullptr, &problem);
  if (picture.image.isNull()) {
    picture.info.kind = PictureInfo::Kind::kUnreadable;
    picture.info.problem = problem.toStdString();
  }
  return picture;
}
