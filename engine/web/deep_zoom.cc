#include "engine/web/deep_zoom.h"

#include <string_view>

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

namespace {

/// The page's look: the picture on the left on black, a dark panel on the
/// right with what the picture is, the navigator at the panel's top so that
/// it never covers the picture. Long texts (the view, the command) wrap at
/// their spaces and commas; only a word longer than the panel is broken.
constexpr const char* kPageStyle =
    "html, body { margin: 0; height: 100%; background: #0b0c0f; color: #c9ccd3;\n"
    "  font: 14px/1.45 system-ui, sans-serif; }\n"
    "body { display: flex; }\n"
    "#poster { flex: 1; min-width: 0; height: 100%; background: #000; }\n"
    "#about { width: 21em; flex: none; padding: 1.2em 1.3em; overflow: auto; box-sizing: border-box;\n"
    "  background: #15171c; border-left: 1px solid #262932; }\n"
    "#overview { margin-bottom: 1.2em; }\n"
    "#navigator { width: 100%; background: #000; }\n"
    "h1 { margin: 0 0 0.8em; font: 600 1.35em ui-monospace, monospace; letter-spacing: 0.08em; color: #f3f4f6; }\n"
    "dt { margin-top: 0.9em; font-size: 0.78em; text-transform: uppercase; letter-spacing: 0.1em; color: #7d8290; }\n"
    "dd { margin: 0.2em 0 0; }\n"
    "code { font: 12.5px/1.5 ui-monospace, monospace; color: #e8e9ed; white-space: pre-wrap;\n"
    "  overflow-wrap: break-word; }\n"
    "dd.command code { display: block; padding: 0.5em 0.7em; background: #0b0c0f; border-radius: 4px; }\n"
    "span.word { white-space: nowrap; }\n"
    "p.hint { margin-top: 1.6em; font-size: 0.85em; color: #7d8290; }\n"
    "body.bare #about { display: none; }\n"
    "body.bare #poster { flex: none; }\n";

/// The viewer and what the page tells whoever checks it. "#bare" shows the
/// picture alone in a box as wide as the window and of the picture's own
/// aspect (its height rounded up, so the width is what fits): the home view
/// then puts the whole picture in it with no margin, a level of the pyramid
/// pixel for pixel when the width is the picture's halved a whole number of
/// times. There tiles of a level are drawn only when one of their pixels
/// covers at least one screen pixel, so nothing finer is scaled down by the
/// browser's filter. data-levels lists the levels whose tiles came;
/// data-loaded is "yes" once every tile the view needs is in and drawn.
constexpr const char* kViewerScript =
    "const bare = location.hash === \"#bare\";\n"
    "const box = document.getElementById(\"poster\");\n"
    "if (bare) {\n"
    "  document.body.classList.add(\"bare\");\n"
    "  const width = document.documentElement.clientWidth;\n"
    "  box.style.width = width + \"px\";\n"
    "  box.style.height = Math.ceil(width * source.Image.Size.Height / source.Image.Size.Width) + \"px\";\n"
    "}\n"
    "document.getElementById(\"navigator\").style.aspectRatio =\n"
    "  source.Image.Size.Width + \" / \" + source.Image.Size.Height;\n"
    "window.poster = OpenSeadragon({\n"
    "  id: \"poster\",\n"
    "  prefixUrl: viewerImages,\n"
    "  drawer: \"canvas\",\n"
    "  showNavigationControl: !bare,\n"
    "  showNavigator: !bare,\n"
    "  navigatorId: \"navigator\",\n"
    "  navigatorOpacity: 1,\n"
    "  navigatorBorderColor: \"#262932\",\n"
    "  navigatorDisplayRegionColor: \"#f3f4f6\",\n"
    "  visibilityRatio: 1,\n"
    "  minPixelRatio: bare ? 1 : 0.5,\n"
    "  animationTime: bare ? 0 : 1.2,\n"
    "  blendTime: 0,\n"
    "  tileSources: source\n"
    "});\n"
    "const levels = new Set();\n"
    "window.poster.addHandler(\"tile-loaded\", (e) => {\n"
    "  levels.add(e.tile.level);\n"
    "  document.documentElement.dataset.levels = [...levels].sort((a, b) => a - b).join(\" \");\n"
    "});\n"
    "window.poster.world.addHandler(\"add-item\", (e) => {\n"
    "  e.item.addHandler(\"fully-loaded-change\", (f) => {\n"
    "    document.documentElement.dataset.loaded = f.fullyLoaded ? \"yes\" : \"no\";\n"
    "  });\n"
    "});\n";

/// text escaped for the page, with a place to wrap after each comma, so that
/// a view's numbers wrap between them rather than inside one.
std::string WrappingText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += HtmlEscaped(std::string_view(&c, 1));
    if (c == ',') out += "<wbr>";
  }
  return out;
}

/// A command for the page: each option with its value kept on one line
/// ("--colour smooth"), the line wrapping only between them.
std::string WrappingCommand(std::string_view command) {
  std::string out;
  size_t start = 0;
  while (start < command.size()) {
    size_t end = command.find(' ', start);
    if (end == std::string_view::npos) end = command.size();
    const bool takesValue = command.substr(start, 2) == "--" && end + 1 < command.size() &&
                            command[end + 1] != '-' && command[end + 1] != '/';
    if (takesValue) {
      end = command.find(' ', end + 1);
      if (end == std::string_view::npos) end = command.size();
    }
    if (!out.empty()) out += ' ';
    out += "<span class=\"word\">" + WrappingText(command.substr(start, end - start)) + "</span>";
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string PosterPage(const DeepZoomImage& image, const PosterPageText& text) {
  const std::string tileSource = std::string("{Image: {xmlns: ") + ScriptString(kDeepZoomNamespace) +
                                 ", Url: " + ScriptString(text.tilesUrl) + ", Format: " +
                                 ScriptString(image.format) + ", Overlap: " + std::to_string(image.overlap) +
                                 ", TileSize: " + std::to_string(image.tileSize) + ", Size: {Width: " +
                                 std::to_string(image.width) + ", Height: " + std::to_string(image.height) + "}}}";
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                     HtmlEscaped(text.title) + "</title>\n<style>\n" + kPageStyle + "</style>\n<script src=\"" +
                     HtmlEscaped(text.viewerFolder) +
                     "openseadragon.min.js\"></script>\n</head>\n<body>\n<div id=\"poster\"></div>\n"
                     "<div id=\"about\">\n<div id=\"overview\"><div id=\"navigator\"></div></div>\n<h1>" +
                     HtmlEscaped(text.title) + "</h1>\n<dl>\n<dt>View</dt><dd><code>" + WrappingText(text.view) +
                     "</code></dd>\n";
  if (!text.score.empty()) page += "<dt>Score</dt><dd>" + HtmlEscaped(text.score) + "</dd>\n";
  page += "<dt>Size</dt><dd>" + std::to_string(image.width) + " &times; " + std::to_string(image.height) +
          " pixels</dd>\n<dt>Rendered by</dt><dd class=\"command\"><code>" + WrappingCommand(text.command) +
          "</code></dd>\n</dl>\n<p class=\"hint\">Drag to move, scroll or pinch to zoom, "
          "the navigator above to jump.</p>\n</div>\n<script>\nconst source = " +
          tileSource + ";\nconst viewerImages = " + ScriptString(text.viewerFolder + "images/") + ";\n" +
          kViewerScript + "</script>\n</body>\n</html>\n";
  return page;
}
