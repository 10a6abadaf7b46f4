#include "console/site.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "console/rank.h"
#include "engine/files/output_file.h"
#include "engine/files/regular_file.h"
#include "engine/files/text_encoding.h"
#include "engine/picture/picture_text.h"
#include "engine/picture/thumbnail.h"
#include "engine/web/gallery_page.h"
#include "engine/web/html_text.h"

namespace fs = std::filesystem;

namespace {

/// The endings of the videos a find may have beside it.
constexpr const char* kVideoEndings[] = {".mp4", ".webm", ".mkv"};
constexpr const char* kPosterEnding = ".dzi";
/// What renders a find again, before its file's name. Not the /F form its
/// texts give: that names no palette chosen by --palette, and a colormap by
/// a path that may have moved, where --from takes the very colours the
/// picture records.
constexpr const char* kRenderAgain = "ombrith --from ";
constexpr const char* kManifestHeader =
    "# ombrith --site: the files this site's command made, which it may replace or remove\n";

/// path made absolute and lexically normal, so that links can be made
/// between such paths without asking the file system again.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

void Say(FILE* err, const std::string& text) { fprintf(err, "ombrith: %s\n", text.c_str()); }

bool StartsWith(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// What a folder holds that a find may link to: its regular files' names,
/// sorted, and whether a poster page is among them.
struct FolderFiles {
  std::string path;  ///< absolute
  std::vector<std::string> names;
  bool posterPage = false;
};

/// The folder and those just inside it, each with its files: where a find's
/// poster and video are looked for.
std::vector<FolderFiles> FoldersAround(const std::string& folder) {
  std::vector<FolderFiles> folders(1);
  folders[0].path = folder;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) folders.push_back(FolderFiles{it->path().string(), {}, false});
  }
  for (FolderFiles& f : folders) {
    for (fs::directory_iterator it(f.path, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error)) f.names.push_back(it->path().filename().string());
    }
    error.clear();
    std::sort(f.names.begin(), f.names.end());
    f.posterPage = std::binary_search(f.names.begin(), f.names.end(), std::string(kIndexPage));
  }
  std::sort(folders.begin() + 1, folders.end(), [](const FolderFiles& a, const FolderFiles& b) { return a.path < b.path; });
  return folders;
}

/// What the names of a find's poster and video start with: its code, or
/// its picture's name up to the first '.' (a random run's file may be named
/// by letters of its own, and a poster is named after the picture's file).
std::vector<std::string> NameStartsOf(const std::string& code, const std::string& picture) {
  std::vector<std::string> starts;
  if (!code.empty()) starts.push_back(code);
  const std::string name = fs::path(picture).filename().string();
  const std::string stem = name.substr(0, name.find('.'));
  if (!stem.empty() && stem != code) starts.push_back(stem);
  return starts;
}

/// The first file around (by folder, then name) whose name starts with one
/// of starts and ends in one of endings; its folder's poster page instead
/// when page. Empty when none.
std::string FirstStartingWith(const std::vector<FolderFiles>& around, const std::vector<std::string>& starts,
                              const std::vector<std::string>& endings, bool page) {
  for (const FolderFiles& f : around) {
    if (page && !f.posterPage) continue;
    for (const std::string& name : f.names) {
      if (std::none_of(starts.begin(), starts.end(), [&](const std::string& s) { return StartsWith(name, s); }))
        continue;
      for (const std::string& ending : endings) {
        if (EndsWith(name, ending)) return (fs::path(f.path) / (page ? kIndexPage : name)).string();
      }
    }
  }
  return {};
}

/// The thumbnail's name for a picture: its code and a hash of its path, so
/// that finds of one code in two folders keep apart.
std::string ThumbnailName(const std::string& code, const std::string& picture) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : picture) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return (code.empty() ? std::string("picture") : code) + "-" + hex + ".png";
}

/// True when the file at path is newer than the one at than (both exist).
bool NewerThan(const std::string& path, const std::string& than) {
  struct stat a {}, b {};
  if (lstat(path.c_str(), &a) != 0 || !S_ISREG(a.st_mode) || stat(than.c_str(), &b) != 0) return false;
  if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
  return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

/// Writes text whole as path; false (said on err) when it could not be.
bool WriteWhole(const std::string& path, const std::string& text, FILE* err) {
  OutputFile file(path);
  if (file.ok() && file.stream() != nullptr && fwrite(text.data(), 1, text.size(), file.stream()) != text.size())
    file.Fail(errno);
  if (file.ok() && file.Finish()) return true;
  Say(err, PrintableText(path) + ": " + WriteErrorText(file.error()));
  return false;
}

/// Makes the thumbnail of the picture at picture as thumbnail. False when it
/// could not be written (said on err). A picture whose pixels cannot be
/// read is said on err and gets none: thumbnail is cleared.
bool MakeThumbnail(const std::string& picture, int32_t width, int32_t height, std::string& thumbnail, FILE* err) {
  RegularFile source(picture);
  FILE* in = source.ok() ? source.ReleaseToStream() : nullptr;
  std::string problem = in == nullptr ? ": " + source.error() : std::string();
  OutputFile file(thumbnail);
  FILE* stream = in != nullptr && file.ok() ? file.stream() : nullptr;
  if (stream != nullptr) problem = WriteThumbnail(in, width, height, stream);
  if (in != nullptr) fclose(in);
  if (in != nullptr && stream != nullptr && problem.empty() && file.Finish()) return true;
  const bool written = problem.empty() || problem == kThumbnailNotWritten;
  if (in != nullptr && written) {
    Say(err, PrintableText(thumbnail) + ": " + WriteErrorText(file.error() != 0 ? file.error() : EIO));
  } else {
    Say(err, PrintableText(picture) + (in == nullptr ? "" : " ") + problem + " - no thumbnail");
  }
  file.Abandon();
  thumbnail.clear();
  return !(in != nullptr && written);
}

/// The names a site's manifest lists that are thumbnails it may remove:
/// "thumbnails/NAME.png" with NAME a plain name. Any other line is left
/// alone, so a manifest edited by hand cannot reach outside the folder.
std::set<std::string> ThumbnailsListed(const std::string& manifest) {
  std::set<std::string> listed;
  std::ifstream in(manifest);
  const std::string prefix = std::string(kThumbnailFolder) + "/";
  for (std::string line; std::getline(in, line);) {
    if (!StartsWith(line, prefix) || !EndsWith(line, ".png")) continue;
    const std::string name = line.substr(prefix.size());
    if (name.find('/') == std::string::npos && name[0] != '.') listed.insert(name);
  }
  return listed;
}

/// Makes the site's folders; false (said on err) when they cannot be.
bool MakeFolders(const std::string& site, FILE* err) {
  for (const std::string& folder : {site, (fs::path(site) / kThumbnailFolder).string()}) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder)) {
      Say(err, PrintableText(folder) + ": " + (error ? error.message() : std::string("is not a folder")));
      return false;
    }
  }
  return true;
}

/// A find as the gallery shows it, from its picture's file (as named) and
/// texts; its thumbnail's path is where it goes, not yet made.
GalleryFind FindOf(const std::string& file, const PictureText& text, const std::vector<FolderFiles>& around,
                   const std::string& thumbnails) {
  GalleryFind find;
  find.code = ExactLetters(text.set).value_or("");
  find.score = text.score;
  find.lyapunov = text.lyapunov;
  find.width = text.frame.width;
  find.height = text.frame.height;
  find.name = file;
  find.picture = AbsolutePath(file);
  find.command = kRenderAgain + ShellWord(file);
  const std::vector<std::string> starts = NameStartsOf(find.code, file);
  find.poster = FirstStartingWith(around, starts, {kPosterEnding}, true);
  find.video = FirstStartingWith(around, starts, {std::begin(kVideoEndings), std::end(kVideoEndings)}, false);
  find.thumbnail = (fs::path(thumbnails) / ThumbnailName(find.code, find.picture)).string();
  return find;
}

/// Removes the thumbnails of ours that no find keeps; returns the names of
/// those still there (not a regular file, or not removable), to be listed
/// again.
std::set<std::string> RemoveUnneeded(const std::string& thumbnails, const std::set<std::string>& ours,
                                     const std::set<std::string>& kept) {
  std::set<std::string> left;
  for (const std::string& name : ours) {
    const std::string path = (fs::path(thumbnails) / name).string();
    struct stat s {};
    if (kept.count(name) || lstat(path.c_str(), &s) != 0) continue;
    if (!S_ISREG(s.st_mode) || unlink(path.c_str()) != 0) left.insert(name);
  }
  return left;
}

/// The manifest of a site with its page and the thumbnails named.
std::string ManifestText(const std::set<std::string>& thumbnails) {
  std::string text = kManifestHeader + std::string(kIndexPage) + "\n";
  for (const std::string& name : thumbnails) text += std::string(kThumbnailFolder) + "/" + name + "\n";
  return text;
}

}  // namespace

int WriteSite(const SiteRequest& request, FILE* out, FILE* err) {
  const std::string site = AbsolutePath(request.folder);
  if (!MakeFolders(site, err)) return 1;
  const std::string thumbnails = (fs::path(site) / kThumbnailFolder).string();
  const std::string manifest = (fs::path(site) / kSiteManifest).string();
  const std::set<std::string> ours = ThumbnailsListed(manifest);
  bool failed = false;
  std::vector<GalleryFind> finds;
  std::set<std::string> kept;  // the thumbnails the finds show
  int made = 0;
  for (const std::string& source : request.sources) {
    std::vector<std::string> files;
    failed = !PictureFilesOf(source, files, err) || failed;
    std::error_code error;
    const std::vector<FolderFiles> around =
        FoldersAround(AbsolutePath(fs::is_directory(source, error) ? source : fs::path(source).parent_path().string()));
    for (const std::string& file : files) {
      const std::optional<PictureText> text = PictureTextsOf(file, err, failed);
      if (!text) continue;
      GalleryFind find = FindOf(file, *text, around, thumbnails);
      const std::string name = fs::path(find.thumbnail).filename().string();
      if (!(ours.count(name) && NewerThan(find.thumbnail, find.picture))) {
        failed = !MakeThumbnail(find.picture, find.width, find.height, find.thumbnail, err) || failed;
        made += find.thumbnail.empty() ? 0 : 1;
      }
      if (!find.thumbnail.empty()) kept.insert(name);
      finds.push_back(std::move(find));
    }
  }
  std::set<std::string> listed = RemoveUnneeded(thumbnails, ours, kept);
  listed.insert(kept.begin(), kept.end());
  const std::string page = (fs::path(site) / kIndexPage).string();
  const size_t count = finds.size();
  failed = !WriteWhole(page, GalleryPage(site, std::move(finds)), err) || failed;
  failed = !WriteWhole(manifest, ManifestText(listed), err) || failed;
  fprintf(out, "%s: %zu %s, %d %s made\n", PrintableText(page).c_str(), count, count == 1 ? "find" : "finds", made,
          made == 1 ? "thumbnail" : "thumbnails");
  return failed ? 1 : 0;
}
