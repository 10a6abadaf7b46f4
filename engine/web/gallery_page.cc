#include "engine/web/gallery_page.h"

#include <algorithm>
#include <filesystem>

#include "engine/files/text_encoding.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/picture_text.h"
#include "engine/picture/thumbnail.h"
#include "engine/web/html_text.h"

namespace {

/// What stands for a number a find does not have.
constexpr const char* kNone = "-";

/// Dark, as the pictures show best on it; a grid that fills the window's
/// width with cards about as wide as a thumbnail, each showing its
/// thumbnail whole at the card's width.
constexpr const char* kStyle = R"(:root { color-scheme: dark; }
body { margin: 0; padding: 24px 28px 40px; background: #0f1012; color: #d9dce1;
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", sans-serif; }
header { margin: 0 0 20px; }
h1 { font-size: 22px; font-weight: 600; margin: 0; letter-spacing: .02em; }
header p { margin: 4px 0 0; color: #8a9099; }
ol.finds { list-style: none; margin: 0; padding: 0; display: grid; gap: 18px;
  grid-template-columns: repeat(auto-fill, minmax(276px, 1fr)); }
li.find { background: #181a1e; border: 1px solid #262a30; border-radius: 10px; padding: 10px;
  display: flex; flex-direction: column; gap: 8px; min-width: 0; }
.thumb { display: flex; align-items: center; justify-content: center; aspect-ratio: 4 / 3;
  background: #08090a; border-radius: 6px; overflow: hidden; color: #5c626b; text-decoration: none; }
.thumb img { width: 100%; height: 100%; object-fit: contain; display: block; }
.title { display: flex; align-items: baseline; gap: 8px; }
.place { color: #6f7680; font-variant-numeric: tabular-nums; }
.code { font: 600 15px ui-monospace, "DejaVu Sans Mono", monospace; letter-spacing: .06em; color: #f1f3f6; }
dl { display: grid; grid-template-columns: auto 1fr; gap: 1px 12px; margin: 0; }
dt { color: #8a9099; }
dd { margin: 0; font-variant-numeric: tabular-nums; overflow-wrap: anywhere; }
dd.file { font: 12px/1.6 ui-monospace, "DejaVu Sans Mono", monospace; color: #b4b9c1; }
code.command { display: block; font: 12px/1.4 ui-monospace, "DejaVu Sans Mono", monospace; color: #a9c1de;
  background: #0b0c0e; border-radius: 6px; padding: 6px 8px; overflow-wrap: anywhere; user-select: all; }
nav { display: flex; gap: 14px; }
nav a { color: #7fb0ff; text-decoration: none; }
nav a:hover { text-decoration: underline; }
)";

std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + HtmlEscaped(value) + "\"";
}

std::string NumberOr(const std::optional<double>& number, std::string (*text)(double)) {
  return number ? text(*number) : kNone;
}

std::string ThumbnailPart(const std::string& siteFolder, const GalleryFind& find) {
  const std::string href = Attribute("href", RelativeUrl(siteFolder, find.picture));
  if (find.thumbnail.empty()) return "<a class=\"thumb\"" + href + ">no thumbnail</a>\n";
  const ThumbnailSize size = ThumbnailSizeOf(find.width, find.height);
  return "<a class=\"thumb\"" + href + "><img" + Attribute("src", RelativeUrl(siteFolder, find.thumbnail)) +
         Attribute("alt", find.code) + Attribute("width", std::to_string(size.width)) +
         Attribute("height", std::to_string(size.height)) + " loading=\"lazy\"></a>\n";
}

std::string Links(const std::string& siteFolder, const GalleryFind& find) {
  struct Link {
    const char* label;
    const std::string& target;
  };
  std::string links = "<nav>";
  for (const Link& link : {Link{"picture", find.picture}, Link{"poster", find.poster}, Link{"video", find.video}}) {
    if (link.target.empty()) continue;
    links += "<a" + Attribute("class", link.label) + Attribute("href", RelativeUrl(siteFolder, link.target)) +
             ">" + link.label + "</a>";
  }
  return links + "</nav>\n";
}

std::string FindItem(const std::string& siteFolder, const GalleryFind& find, size_t place) {
  std::string item = "<li class=\"find\">\n" + ThumbnailPart(siteFolder, find);
  item += "<div class=\"title\"><span class=\"place\">" + std::to_string(place) + "</span><span class=\"code\">" +
          HtmlEscaped(find.code) + "</span></div>\n";
  item += "<dl><dt>Score</dt><dd class=\"score\">" + HtmlEscaped(NumberOr(find.score, ScoreText)) +
          "</dd><dt>Lyapunov</dt><dd>" + HtmlEscaped(NumberOr(find.lyapunov, LyapunovText)) +
          "</dd><dt>Size</dt><dd>" + std::to_string(find.width) + " &times; " + std::to_string(find.height) +
          "</dd><dt>File</dt><dd class=\"file\">" + HtmlEscaped(PrintableText(find.name)) + "</dd></dl>\n";
  if (!find.command.empty()) item += "<code class=\"command\">" + HtmlEscaped(find.command) + "</code>\n";
  return item + Links(siteFolder, find) + "</li>\n";
}

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string UrlPathEncoded(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(byte) || c == '/') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

std::string RelativeUrl(const std::string& folder, const std::string& target) {
  return UrlPathEncoded(std::filesystem::path(target).lexically_relative(folder).generic_string());
}

std::string GalleryPage(const std::string& siteFolder, std::vector<GalleryFind> finds) {
  std::stable_sort(finds.begin(), finds.end(), [](const GalleryFind& a, const GalleryFind& b) {
    return ListedBefore(a.score, a.name, b.score, b.name);
  });
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Finds</title>\n<style>\n";
  page += kStyle;
  page += "</style>\n</head>\n<body>\n<header><h1>Finds</h1><p>" + std::to_string(finds.size()) +
          (finds.size() == 1 ? " find" : " finds") + ", best score first</p></header>\n<ol class=\"finds\">\n";
  for (size_t i = 0; i < finds.size(); ++i) page += FindItem(siteFolder, finds[i], i + 1);
  return page + "</ol>\n</body>\n</html>\n";
}
