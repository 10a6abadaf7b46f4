// --site: a static web gallery of the PNG finds in folders, best score first.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

/// What "ombrith --site DIR FOLDER..." asks for.
struct SiteRequest {
  std::string folder;                ///< DIR: where the site goes, made when missing
  std::vector<std::string> sources;  ///< the folders (or files) of finds, as --rank reads them
};

/// The name of the site's record of the files it made, in its folder: one
/// path a line relative to it. Only files it names are ever removed.
inline constexpr const char* kSiteManifest = ".ombrith-site";
/// The folder of the thumbnails, in the site's folder.
inline constexpr const char* kThumbnailFolder = "thumbnails";

/// Writes DIR/index.html, the gallery of the pictures of ours among
/// request.sources (GalleryPage), and a thumbnail of each into
/// DIR/thumbnails (kept when newer than its picture), then removes the
/// thumbnails an earlier run made that no find needs now. A find's poster
/// is the index.html beside a *.dzi whose name starts with its code (or its
/// file's name up to the first '.'), in its folder or a folder just inside;
/// its video a *.mp4, *.webm or *.mkv whose name so starts, in the same
/// places. Files that are not pictures of ours
/// are named on err and passed over, as --rank does; one line on out says
/// what was written. Returns the exit status: 1 when the site's folder could
/// not be made or a file of it written, or a source could not be read at all;
/// else 0.
int WriteSite(const SiteRequest& request, FILE* out, FILE* err);
