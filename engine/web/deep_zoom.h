// What a poster's page and a Deep Zoom viewer read: the descriptor of the
// tiles (NAME.dzi) and the page that shows them (index.html).
#pragma once

#include <cstdint>
#include <string>

/// A pyramid as its descriptor gives it.
struct DeepZoomImage {
  std::string format;  ///< the tiles' extension: "png" or "jpg"
  int32_t tileSize = 0;
  int32_t overlap = 0;
  int32_t width = 0, height = 0;
};

/// The descriptor's XML (NAME.dzi), one attribute a line.
std::string DeepZoomDescriptor(const DeepZoomImage& image);

/// What the poster's page says beside the picture.
struct PosterPageText {
  std::string title;    ///< the map's code
  std::string view;     ///< "/B..." as the command line gives it
  std::string score;    ///< empty when not known
  std::string command;  ///< the ombrith command that renders it again
  std::string tilesUrl; ///< "NAME_files/", relative to the page
  std::string viewerFolder;  ///< OpenSeadragon's folder, relative to the page ("openseadragon/")
};

/// index.html: OpenSeadragon over the tiles, the descriptor set in the page
/// (no request for it, so the page opens from a file as from any server),
/// beside a panel with the navigator and what text says. "#bare" in its
/// address shows the picture alone, fitted to the window's width with no
/// margin, for screenshots. The page's html element lists the levels whose
/// tiles came in data-levels, and data-loaded is "yes" once the view's tiles
/// are all drawn.
std::string PosterPage(const DeepZoomImage& image, const PosterPageText& text);
