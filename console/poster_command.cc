#include "console/poster_command.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <vector>

#include "console/rank.h"
#include "engine/colour/chosen_palette.h"
#include "engine/colour/coloured_rows.h"
#include "engine/files/output_file.h"
#include "engine/files/own_program.h"
#include "engine/files/text_encoding.h"
#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_names.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/picture_text.h"
#include "engine/poster/poster_tiles.h"
#include "engine/web/deep_zoom.h"
#include "engine/web/html_text.h"

namespace {

/// The viewer's folder beside the page, and the files of it the page needs.
constexpr const char* kViewerFolder = "openseadragon";
constexpr const char* kViewerScript = "openseadragon.min.js";
constexpr const char* kViewerImages = "images";
constexpr const char* kViewerLicence = "LICENSE.txt";
/// Where an installed ombrith finds the viewer, from its bin folder.
constexpr const char* kInstalledViewer = "/../share/ombrith/openseadragon";
/// Overrides where the viewer is looked for (a copy of it elsewhere).
constexpr const char* kViewerVariable = "OMBRITH_VIEWER_DIR";

/// Where the viewer's files are.
struct ViewerFiles {
  std::string script, images, licence;

  /// A folder laid out as the page's copy is.
  static ViewerFiles In(const std::string& folder) {
    return {folder + "/" + kViewerScript, folder + "/" + kViewerImages, folder + "/" + kViewerLicence};
  }
  bool Present() const {
    namespace fs = std::filesystem;
    std::error_code error;
    return fs::is_regular_file(script, error) && fs::is_directory(images, error) &&
           fs::is_regular_file(licence, error);
  }
};

/// The viewer's files: where the variable says, else installed beside the
/// program, else where the build found them (the npm package's own layout).
std::optional<ViewerFiles> FindViewer() {
  if (const char* asked = getenv(kViewerVariable); asked != nullptr) {
    const ViewerFiles files = ViewerFiles::In(asked);
    return files.Present() ? std::optional<ViewerFiles>(files) : std::nullopt;
  }
  if (const ViewerFiles installed = ViewerFiles::In(OwnProgramFolder() + kInstalledViewer); installed.Present())
    return installed;
  const ViewerFiles built{std::string(OMBRITH_VIEWER_DIR) + "/" + kViewerScript,
                          std::string(OMBRITH_VIEWER_DIR) + "/" + kViewerImages, OMBRITH_VIEWER_LICENCE};
  if (built.Present()) return built;
  return std::nullopt;
}

/// The bytes of the file at path; none when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

/// Writes bytes to path whole, unless path is a regular file that holds
/// them already (a shard's run, or one tried again, leaves it as it is);
/// the error number, or 0.
int WriteWhole(const std::string& path, const std::string& bytes) {
  struct stat st{};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == bytes.size() &&
      ReadWhole(path) == bytes)
    return 0;
  OutputFile file(path);
  if (file.ok() && write(file.descriptor(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    file.Fail(errno != 0 ? errno : EIO);
  if (!file.Finish()) return file.error() != 0 ? file.error() : EIO;
  return 0;
}

/// Copies the viewer's script, images and licence into folder/openseadragon.
/// Empty when done, else what failed.
std::string CopyViewer(const ViewerFiles& source, const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string to = folder + "/" + kViewerFolder;
  std::error_code error;
  fs::create_directories(to + "/" + kViewerImages, error);
  if (error) return "could not make the folder " + to + " - " + error.message();
  std::vector<std::pair<std::string, std::string>> files{{source.script, kViewerScript},
                                                         {source.licence, kViewerLicence}};
  for (const fs::directory_entry& entry : fs::directory_iterator(source.images, error)) {
    if (entry.is_regular_file())
      files.emplace_back(entry.path().string(), std::string(kViewerImages) + "/" + entry.path().filename().string());
  }
  for (const auto& [from, name] : files) {
    const std::optional<std::string> bytes = ReadWhole(from);
    if (!bytes) return "could not read " + from;
    if (const int failure = WriteWhole(to + "/" + name, *bytes); failure != 0)
      return "could not write " + to + "/" + name + " - " + WriteErrorText(failure);
  }
  return {};
}

/// The stem of the picture the same command writes without --tiles.
std::string PosterName(const EngineSettings& s, const CoefficientSet& set) {
  std::string name = ImageFileName(set, s);
  name = name.substr(name.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

/// Makes folder (its parent must be there) unless it is a folder already.
std::string FolderProblem(const std::string& folder) {
  struct stat st{};
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? std::string() : "is not a folder";
  if (mkdir(folder.c_str(), 0777) != 0) return WriteErrorText(errno);
  return {};
}

}  // namespace

std::string PosterProblem(const EngineSettings& s, const TilesRequest& tiles) {
  const std::string side = std::to_string(kMostPosterSide);
  if (s.width < 1 || s.height < 1 || s.width > kMostPosterSide || s.height > kMostPosterSide)
    return "--tiles needs a size from 1 to " + side + " pixels a side, not " + std::to_string(s.width) + " x " +
           std::to_string(s.height);
  if (tiles.tileSize <= 2 * kTileOverlap) return "--tile-size needs more than twice the overlap";
  return {};
}

namespace {

/// A poster's buffers (its images, libpng's rows, zlib's windows, each
/// some hundred kilobytes) come and go by the thousand. By default glibc
/// maps blocks that large afresh and hands freed memory back, so each
/// tile's pages are faulted in again: a sixth of the time. Kept instead,
/// they are reused; the blocks at work at once stay few, and so does the
/// memory.
void KeepFreedMemory() {
  constexpr int kMapAbove = 32 << 20;  // only the levels held whole are larger
  constexpr int kTrimAbove = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, kMapAbove);
  mallopt(M_TRIM_THRESHOLD, kTrimAbove);
}

/// The score of the find a poster of --from's picture shows, as its page
/// says it: "61.76 (the find at 320 × 240)". Empty without --from, when the
/// picture has no Score text, or when the poster shows another view: the
/// score belongs to that picture's view.
std::string SourceScoreText(const EngineSettings& s) {
  if (s.sourcePicture.empty()) return {};
  bool unreadable = false;
  const std::optional<PictureText> find = PictureTextsOf(s.sourcePicture, stderr, unreadable);
  if (!find || !find->score) return {};
  const PictureFrame& f = find->frame;
  if (f.left != s.left || f.right != s.right || f.top != s.top || f.bottom != s.bottom) return {};
  return ScoreText(*find->score) + " (the find at " + std::to_string(f.width) + " × " +
         std::to_string(f.height) + ")";
}

}  // namespace

int MakePoster(const EngineSettings& given, const TilesRequest& tiles) {
  const std::optional<ViewerFiles> viewer = FindViewer();
  if (!viewer) {
    fprintf(stderr,
            "ombrith: --tiles needs the OpenSeadragon viewer's files (tools/install-deps installs them; "
            "or set %s to their folder)\n",
            kViewerVariable);
    return 2;
  }
  const std::string folder = tiles.folder;
  if (const std::string problem = FolderProblem(folder); !problem.empty()) {
    fprintf(stderr, "ombrith: --tiles \"%s\": %s\n", PrintableText(folder).c_str(), problem.c_str());
    return 2;
  }
  const CoefficientSet set = SpecificSet(given);
  const EngineSettings s = given.autoFrame ? FramedSettings(given, set) : given;
  const MessageSink messages{s.screenLevel, 0, [](const char* text) { fputs(text, stdout); }, nullptr};
  const Palette palette = ChosenPalette(s, messages);
  const PictureText text = PictureTextOf(s, set, PictureOrigin{}, palette);
  PosterTiles poster;
  poster.folder = folder;
  poster.name = PosterName(s, set);
  poster.format = tiles.format;
  poster.tileSize = tiles.tileSize;
  poster.threads = s.renderThreads;
  poster.shard = s.shard;
  messages.SendName("Writing tiles...", TileFolderOf(poster).c_str());
  PosterTilesResult result;
  KeepFreedMemory();
  try {
    const PictureColours colours(text, palette, RenderMachine::Of(s));
    result = WritePosterTiles(colours, poster);
  } catch (const std::bad_alloc&) {
    result = PosterTilesResult{false, "no memory for the tiles", 0};
  }
  if (!result.ok) {
    fprintf(stderr, "ombrith: --tiles: %s\n", result.error.c_str());
    return 1;
  }
  const TilePyramid pyramid(s.width, s.height, tiles.tileSize);
  const DeepZoomImage image{TileFormatRowOf(tiles.format).name, tiles.tileSize, pyramid.Overlap(), s.width,
                            s.height};
  PosterPageText page;
  page.title = ExactLetters(set).value_or(s.specificCode);
  page.view = ViewOption(text.frame);
  page.score = SourceScoreText(s);
  page.command = RenderCommand(text);
  page.tilesUrl = poster.name + "_files/";
  page.viewerFolder = std::string(kViewerFolder) + "/";
  const std::pair<std::string, std::string> files[] = {
      {folder + "/" + poster.name + ".dzi", DeepZoomDescriptor(image)},
      {folder + "/" + kIndexPage, PosterPage(image, page)},
  };
  for (const auto& [path, bytes] : files) {
    if (const int failure = WriteWhole(path, bytes); failure != 0) {
      fprintf(stderr, "ombrith: could not write %s - %s\n", PrintableText(path).c_str(),
              WriteErrorText(failure).c_str());
      return 1;
    }
  }
  if (const std::string problem = CopyViewer(*viewer, folder); !problem.empty()) {
    fprintf(stderr, "ombrith: --tiles: %s\n", problem.c_str());
    return 1;
  }
  messages.Send(("Wrote " + std::to_string(result.written) + " tiles in " + std::to_string(pyramid.TopLevel() + 1) +
                 " levels, " + PrintableText(files[0].first) + " and " + PrintableText(files[1].first) + "\n")
                    .c_str(),
                1);
  return 0;
}
