#include "windowed/pictures/picture_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/files/regular_file.h"
#include "engine/map/letter_code.h"
#include "engine/picture/png_reader.h"
#include "windowed/parameters/small_file.h"
#include "windowed/pictures/bitmap_file.h"
#include "windowed/pictures/written_maps.h"

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
/// Info files are a few hundred bytes per picture; more than this is not one.
constexpr size_t kMostInfoBytes = 4 << 20;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

/// An open picture file: its reads fail once stop says so, so that a long
/// read (a huge PNG is read whole) ends soon after its result is no longer
/// wanted.
struct StoppableSource {
  int fd;
  std::function<bool()> stop;
};

ssize_t ReadSource(void* cookie, char* buffer, size_t size) {
  auto* source = static_cast<StoppableSource*>(cookie);
  if (source->stop && source->stop()) {
    errno = ECANCELED;
    return -1;
  }
  ssize_t got;
  do {
    got = read(source->fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

int SeekSource(void* cookie, off64_t* offset, int whence) {
  const off64_t at = lseek64(static_cast<StoppableSource*>(cookie)->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

int CloseSource(void* cookie) {
  auto* source = static_cast<StoppableSource*>(cookie);
  const int closed = close(source->fd);
  delete source;
  return closed;
}

/// Opens the regular file at path for reading, with its status; why not
/// when it cannot be opened or is no regular file. Opened without waiting,
/// so a pipe or a terminal named like a picture never holds the reader up.
File OpenPicture(const std::string& path, const std::function<bool()>& stop, struct stat* status,
                 std::string* problem) {
  RegularFile file(path);
  if (!file.ok()) {
    *problem = file.notRegular() ? "is not a file" : "cannot be opened - " + file.error();
    return File(nullptr, fclose);
  }
  const int fd = file.ReleaseDescriptor();
  if (fstat(fd, status) != 0) {
    *problem = std::string("cannot be opened - ") + strerror(errno);
    close(fd);
    return File(nullptr, fclose);
  }
  FILE* in = fopencookie(new StoppableSource{fd, stop}, "rb", {ReadSource, nullptr, SeekSource, CloseSource});
  if (in == nullptr) {
    *problem = std::string("cannot be opened - ") + strerror(errno);
    close(fd);
  }
  return File(in, fclose);
}

PictureInfo Unreadable(const std::string& problem) {
  PictureInfo info;
  info.kind = PictureInfo::Kind::kUnreadable;
  info.problem = problem;
  return info;
}

PictureInfo MapInfo(const PictureText& text) {
  PictureInfo info;
  info.kind = PictureInfo::Kind::kMap;
  info.text = text;
  info.code = ExactLetters(text.set).value_or("");
  return info;
}

/// A picture of ours may record a view that ombrith was given with an
/// infinite or NaN bound; it renders again from the command line, but there
/// is no geometry to zoom in it, so it is shown as an image.
bool FiniteView(const PictureFrame& frame) {
  return std::isfinite(frame.left) && std::isfinite(frame.right) && std::isfinite(frame.top) &&
         std::isfinite(frame.bottom);
}

PictureInfo FromPng(FILE* in) {
  PngTextResult png = ReadPicturePng(in);
  if (!png.ok) return Unreadable(png.problem);
  PictureTextResult parsed = ParsePictureChunks(png.text);
  if (parsed.text && !FiniteView(parsed.text->frame)) {
    parsed.problem = "has a View that is not finite: it cannot be zoomed";
    parsed.text.reset();
  }
  if (!parsed.text) {
    PictureInfo info;
    info.kind = PictureInfo::Kind::kImage;
    info.problem = parsed.problem;
    // A picture of ours without an exact map is scored all the same.
    for (const TextChunk& chunk : png.text)
      if (chunk.first == kScoreKey) info.text.score = ParseScore(chunk.second);
    return info;
  }
  return MapInfo(*parsed.text);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The info file beside a bitmap: the name with TXT for BMP, in its case.
std::string InfoPathOf(const std::string& bitmapPath) {
  const size_t dot = bitmapPath.rfind('.');
  const bool lower = bitmapPath.compare(dot + 1, 3, "bmp") == 0;
  return bitmapPath.substr(0, dot + 1) + (lower ? "txt" : "TXT");
}

/// The info file's text; empty when there is none, or it is no regular
/// file or too large to be one.
std::string ReadSmallText(const std::string& path) {
  SmallFile file = ReadSmallFile(path, kMostInfoBytes);
  return file.read ? std::move(file.text) : std::string();
}

PictureInfo ImageInfo() {
  PictureInfo info;
  info.kind = PictureInfo::Kind::kImage;
  return info;
}

/// Why the pixels of a run-length compressed bitmap are not all there;
/// empty when they are.
std::string RunLengthProblem(FILE* in, const BitmapHeader& header, uint64_t fileSize) {
  std::string file(static_cast<size_t>(std::min<uint64_t>(MostRunLengthFileBytes(header), fileSize)), '\0');
  rewind(in);
  file.resize(fread(file.data(), 1, file.size(), in));
  std::string problem;
  DecodeRunLengthBitmap(header, file, &problem);
  return problem;
}

/// Any bitmap: broken headers, or fewer pixels than its headers promise,
/// make it unreadable. One of ours (8 bits per pixel, named by its letter
/// code) gives its map: from the name, unless writtenMaps knows the very map
/// this program wrote into the file.
PictureInfo FromBitmap(FILE* in, const struct stat& status, const std::string& path,
                       const WrittenMaps* writtenMaps) {
  std::string head(kBitmapHeaderBytes, '\0');
  head.resize(fread(head.data(), 1, head.size(), in));
  std::string problem;
  const std::optional<BitmapHeader> header = ParseBitmapHeader(head, &problem);
  if (!header) return problem.empty() ? ImageInfo() : Unreadable(problem);
  const auto fileSize = static_cast<uint64_t>(status.st_size);
  problem = BitmapSizeProblem(*header, fileSize);
  if (problem.empty() && header->RunLength()) problem = RunLengthProblem(in, *header, fileSize);
  if (!problem.empty()) return Unreadable(problem);
  const std::string code = CodeOfBitmapName(FileNameOf(path));
  if (header->bits != 8 || code.empty()) return ImageInfo();
  const int32_t width = header->width, height = header->height;
  // A bitmap this program wrote: the map it was told, exact.
  if (writtenMaps != nullptr) {
    const std::optional<PictureText> written = writtenMaps->Find(path);
    if (written && written->frame.width == width && written->frame.height == height) return MapInfo(*written);
  }
  PictureText text;
  text.set = DecodeLetters(code.c_str(), code.size());
  PictureInfo info = MapInfo(text);
  info.codeFromName = true;
  const std::optional<PictureFrame> frame =
      FrameFromInfoText(ReadSmallText(InfoPathOf(path)), code, width, height);
  info.viewAssumed = !frame;
  info.text.frame = frame.value_or(PictureFrame{});
  info.text.frame.width = width;
  info.text.frame.height = height;
  return info;
}

bool StartsWith(const std::string& line, const char* prefix, std::string* rest) {
  const size_t n = strlen(prefix);
  if (line.compare(0, n, prefix) != 0) return false;
  *rest = line.substr(n);
  return true;
}

/// A bound: any finite number ("inf" and "nan" give no view).
bool ReadBound(const std::string& text, double* value) {
  char* end = nullptr;
  *value = strtod(text.c_str(), &end);
  return end != text.c_str() && std::isfinite(*value);
}

/// A side in pixels: a whole number from 1 to the largest int32_t. Checked
/// as a double first, since converting one out of range is undefined.
bool ReadSide(const std::string& text, int32_t* side) {
  char* end = nullptr;
  const double value = strtod(text.c_str(), &end);
  if (end == text.c_str() || !(value >= 1 && value <= static_cast<double>(INT32_MAX)) ||
      value != std::floor(value)) {
    return false;
  }
  *side = static_cast<int32_t>(value);
  return true;
}

}  // namespace

std::string CodeOfBitmapName(const std::string& fileName) {
  if (fileName.size() != 16) return {};
  const std::string extension = fileName.substr(12);
  if (extension != ".BMP" && extension != ".bmp" && extension != ".Bmp") return {};
  std::string code = fileName.substr(0, 12);
  for (char& c : code) {
    if (c >= 'a' && c <= 'y') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Y') return {};
  }
  return code;
}

std::optional<PictureFrame> FrameFromInfoText(const std::string& text, const std::string& code, int32_t width,
                                              int32_t height) {
  // Blocks are appended one per render; each starts with its "Created" line
  // and its values follow in a fixed order. A block cut short or with
  // another code or size is passed over.
  std::optional<PictureFrame> found;
  std::istringstream lines(text);
  std::string line, rest;
  bool inBlock = false;
  PictureFrame frame;
  int seen = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    double value = 0;
    int32_t side = 0;
    if (StartsWith(line, "Fractal Parameters: ", &rest)) {
      // The code is written as the file name's stem, with its dot.
      inBlock = rest == code || rest == code + ".";
      seen = 0;
      frame = PictureFrame{};
    } else if (!inBlock) {
      continue;
    } else if (StartsWith(line, "Left = ", &rest)) {
      if (ReadBound(rest, &value)) frame.left = value, seen |= 1;
    } else if (StartsWith(line, "Right = ", &rest)) {
      if (ReadBound(rest, &value)) frame.right = value, seen |= 2;
    } else if (StartsWith(line, "Top = ", &rest)) {
      if (ReadBound(rest, &value)) frame.top = value, seen |= 4;
    } else if (StartsWith(line, "Bottom = ", &rest)) {
      if (ReadBound(rest, &value)) frame.bottom = value, seen |= 8;
    } else if (StartsWith(line, "Width = ", &rest)) {
      if (ReadSide(rest, &side)) frame.width = side, seen |= 16;
    } else if (StartsWith(line, "Height = ", &rest)) {
      // The block's last line: a value that does not read leaves it
      // incomplete, and it is passed over.
      if (ReadSide(rest, &side)) frame.height = side, seen |= 32;
      if (seen == 63 && frame.width == width && frame.height == height) found = frame;
      inBlock = false;
    }
  }
  return found;
}

PictureInfo ReadPictureInfo(const std::string& path, const WrittenMaps* writtenMaps,
                            const std::function<bool()>& stop) {
  struct stat status {};
  std::string problem;
  File in = OpenPicture(path, stop, &status, &problem);
  if (!in) return Unreadable(problem);
  unsigned char magic[8] = {};
  const size_t n = fread(magic, 1, sizeof magic, in.get());
  rewind(in.get());
  if (n == sizeof magic && memcmp(magic, kPngSignature, sizeof magic) == 0) return FromPng(in.get());
  if (n >= 2 && magic[0] == 'B' && magic[1] == 'M') return FromBitmap(in.get(), status, path, writtenMaps);
  return ImageInfo();
}

namespace {

/// Whether a file name is code and an extension (in either case), so that
/// the code alone finds the file.
bool NamedByCode(const std::string& fileName, const std::string& code) {
  const size_t dot = fileName.rfind('.');
  if (dot != code.size()) return false;
  for (size_t i = 0; i < code.size(); ++i)
    if (toupper(static_cast<unsigned char>(fileName[i])) != code[i]) return false;
  return true;
}

}  // namespace

std::string PictureCaption(const PictureInfo& info, const std::string& fileName) {
  if (info.kind == PictureInfo::Kind::kUnreadable) return fileName + "\nunreadable\n" + info.problem;
  if (info.kind == PictureInfo::Kind::kImage) return fileName;
  std::string caption;
  if (info.code.empty()) {
    caption = fileName;
  } else if (NamedByCode(fileName, info.code)) {
    caption = info.code;
  } else {
    caption = fileName + "\n" + info.code;
  }
  if (info.codeFromName) caption += " (name)";
  caption += '\n';
  caption += std::to_string(info.text.frame.width) + " x " + std::to_string(info.text.frame.height);
  if (info.viewAssumed) caption += ", view assumed";
  return caption;
}
