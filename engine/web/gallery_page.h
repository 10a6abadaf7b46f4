// The gallery: one static page of a program's finds, best score first, each
// with its thumbnail, its numbers, the command that renders it again and
// links to its picture, tiled poster and video. Plain text in, HTML out:
// where the files are is decided by the caller, the links are made here,
// relative to the page's folder, so the page works from file:// and from any
// web server whose root holds both the page and the finds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One find as the gallery shows it. Every path but name is absolute and
/// lexically normal (no "." or ".." parts), so that links can be made
/// between them without asking the file system.
struct GalleryFind {
  std::string code;  ///< its twelve letters; empty when it has none
  std::optional<double> score, lyapunov;
  int32_t width = 0, height = 0;
  std::string command;    ///< what renders it again
  std::string name;       ///< the picture as it was named: shown, and the order's tie-break
  std::string picture;    ///< the PNG
  std::string thumbnail;  ///< its thumbnail; empty: none
  std::string poster;     ///< its tiled poster's page; empty: none
  std::string video;      ///< its video; empty: none
};

/// path for a URL: every byte but the unreserved (A-Z a-z 0-9 - . _ ~) and
/// '/' written as %XX, so no name can end an attribute, start a scheme
/// ("a:b") or a query.
std::string UrlPathEncoded(std::string_view path);

/// The link from a page in folder to the file target (both absolute and
/// lexically normal), percent-encoded: "../finds/a%20b.png".
std::string RelativeUrl(const std::string& folder, const std::string& target);

/// The whole page for a site in siteFolder: the finds in the order --rank
/// lists them (ListedBefore), every text from a file escaped.
std::string GalleryPage(const std::string& siteFolder, std::vector<GalleryFind> finds);
