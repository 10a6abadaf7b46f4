#include "engine/web/deep_zoom.h"

#include "engine/web/html_text.h"

namespace {

/// Deep Zoom's XML namespace, which readers look for.
constexpr const char* kDeepZoomNamespace = "http://schemas.microsoft.com/deepzoom/2008";

std::string Quoted(int32_t number) { return "\"" + std::to_string(number) + "\""; }

}  // namespace

std::string DeepZoomDescriptor(const DeepZoomImage& image) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + "<Image xmlns=\"" + kDeepZoomNamespace +
         "\"\n  Format=\"" + HtmlEscaped(image.format) + "\"\n  Overlap=" + Quoted(image.overlap) +
         "\n  TileSize=" + Quoted(image.tileSize) + "\n  >\n  <Size\n    Height=" + Quoted(image.height) +
         "\n    Width=" + Quoted(image.width) + "\n  />\n</Image>\n";
}

std::string PosterPage(const DeepZoomImage& image, const PosterPageText& text) {
  const std::string tileSource = std::string("{Image: {xmlns: ") + ScriptString(kDeepZoomNamespace) +
                                 ", Url: " + ScriptString(text.tilesUrl) + ", Format: " +
                                 ScriptString(image.format) + ", Overlap: " + std::to_string(image.overlap) +
                                 ", TileSize: " + std::to_string(image.tileSize) + ", Size: {Width: " +
                                 std::to_string(image.width) + ", Height: " + std::to_string(image.height) + "}}}";
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      HtmlEscaped(text.title) +
      "</title>\n<style>\n"
      "html, body { margin: 0; height: 100%; background: #111; color: #ddd; font: 14px sans-serif; }\n"
      "body { display: flex; }\n"
      "#poster { flex: 1; height: 100%; background: #000; }\n"
      "#about { width: 22em; padding: 1em; overflow: auto; }\n"
      "#about dd { margin: 0 0 0.8em 0; word-break: break-all; }\n"
      "code { color: #fff; }\n"
      "body.bare #about { display: none; }\n"
      "</style>\n<script src=\"" +
      HtmlEscaped(text.viewerFolder) +
      "openseadragon.min.js\"></script>\n</head>\n<body>\n<div id=\"poster\"></div>\n<div id=\"about\">\n<h1>" +
      HtmlEscaped(text.title) + "</h1>\n<dl>\n<dt>View</dt><dd><code>" + HtmlEscaped(text.view) + "</code></dd>\n";
  if (!text.score.empty()) page += "<dt>Score</dt><dd>" + HtmlEscaped(text.score) + "</dd>\n";
  page += "<dt>Size</dt><dd>" + std::to_string(image.width) + " x " + std::to_string(image.height) +
          " pixels</dd>\n<dt>Rendered by</dt><dd><code>" + HtmlEscaped(text.command) +
          "</code></dd>\n</dl>\n</div>\n<script>\n"
          "const bare = location.hash === \"#bare\";\n"
          "if (bare) document.body.classList.add(\"bare\");\n"
          "window.poster = OpenSeadragon({\n"
          "  id: \"poster\",\n"
          "  prefixUrl: " +
          ScriptString(text.viewerFolder + "images/") +
          ",\n"
          "  drawer: 'canvas',\n"
          "  showNavigationControl: !bare,\n"
          "  showNavigator: !bare,\n"
          "  visibilityRatio: 1,\n"
          "  homeFillsViewer: bare,\n"
          "  animationTime: bare ? 0 : 1.2,\n"
          "  blendTime: 0,\n"

          "  tileSources: " +
          tileSource +
          "\n});\n"
          "// The levels whose tiles came, for whoever checks the page.\n"
          "const levels = new Set();\n"
          "window.poster.addHandler('tile-loaded', (e) => {\n"
          "  levels.add(e.tile.level);\n"
          "  document.documentElement.dataset.levels = [...levels].sort((a, b) => a - b).join(' ');\n"
          "});\n"
          "</script>\n</body>\n</html>\n";
  return page;
}
