#include "engine/web/gallery_page.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

GalleryFind Find(const std::string& code, std::optional<double> score, const std::string& name) {
  GalleryFind find;
  find.code = code;
  find.score = score;
  find.width = 640;
  find.height = 480;
  find.command = "ombrith --png /F" + code;
  find.name = name;
  find.picture = "/finds/" + name;
  find.thumbnail = "/site/thumbnails/" + code + ".png";
  return find;
}

/// The values of an attribute across the page, in order.
std::vector<std::string> Attributes(const std::string& page, const std::string& name) {
  std::vector<std::string> values;
  const std::regex attribute(" " + name + "=\"([^\"]*)\"");
  for (std::sregex_iterator it(page.begin(), page.end(), attribute), end; it != end; ++it)
    values.push_back((*it)[1]);
  return values;
}

std::vector<std::string> Codes(const std::string& page) {
  std::vector<std::string> codes;
  const std::regex code("<span class=\"code\">([^<]*)</span>");
  for (std::sregex_iterator it(page.begin(), page.end(), code), end; it != end; ++it) codes.push_back((*it)[1]);
  return codes;
}

// Best score first, the unscored last, a tie by name: as --rank lists them.
TEST(GalleryPageTest, FindsInRankOrder) {
  const std::string page = GalleryPage("/site", {Find("AAAAAAAAAAAA", std::nullopt, "a.png"),
                                                 Find("BBBBBBBBBBBB", 20.5, "b.png"),
                                                 Find("CCCCCCCCCCCC", 80.25, "c.png"),
                                                 Find("DDDDDDDDDDDD", 20.5, "a2.png")});
  EXPECT_EQ(Codes(page), (std::vector<std::string>{"CCCCCCCCCCCC", "DDDDDDDDDDDD", "BBBBBBBBBBBB", "AAAAAAAAAAAA"}));
  EXPECT_NE(page.find("<dd class=\"score\">80.25</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dd class=\"score\">-</dd>"), std::string::npos);
  EXPECT_NE(page.find("4 finds, best score first"), std::string::npos);
}

// Every text a file gave stays text: no element, attribute or link of its own.
TEST(GalleryPageTest, HostileTextsStayText) {
  GalleryFind find = Find("<script>alert(1)</script>", 1.0, "x\"><img src=x onerror=alert(1)>.png");
  find.command = "ombrith /C '</code><b>'";
  find.lyapunov = -0.5;
  find.poster = "/finds/p\"o ster/index.html";
  find.video = "/finds/javascript:alert(1).mp4";
  const std::string page = GalleryPage("/site", {find});
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<img src=x"), std::string::npos);
  EXPECT_NE(page.find("x&quot;&gt;&lt;img src=x onerror=alert(1)&gt;.png"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("ombrith /C &#39;&lt;/code&gt;&lt;b&gt;&#39;"), std::string::npos);
  const std::vector<std::string> hrefs = Attributes(page, "href");
  EXPECT_NE(std::find(hrefs.begin(), hrefs.end(), "../finds/p%22o%20ster/index.html"), hrefs.end());
  EXPECT_NE(std::find(hrefs.begin(), hrefs.end(), "../finds/javascript%3Aalert%281%29.mp4"), hrefs.end());
  for (const std::string& value : Attributes(page, "href"))
    EXPECT_EQ(value.find_first_of("<>\"' :"), std::string::npos) << value;
}

// Links relative to the site's folder, wherever the files are; a link only
// where there is a file.
TEST(GalleryPageTest, LinksRelativeToTheSite) {
  struct Case {
    const char *folder, *target, *url;
  } cases[] = {
      {"/w/site", "/w/site/thumbnails/A.png", "thumbnails/A.png"},
      {"/w/site", "/w/finds/a b.png", "../finds/a%20b.png"},
      {"/w/site/deep", "/w/finds/sub/index.html", "../../finds/sub/index.html"},
      {"/w", "/w/finds/caf\xc3\xa9.png", "finds/caf%C3%A9.png"},
      {"/w/site", "/other/x#1?.png", "../../other/x%231%3F.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(RelativeUrl(c.folder, c.target), c.url) << c.target;

  GalleryFind bare = Find("AAAAAAAAAAAA", 3.0, "a.png");
  bare.thumbnail.clear();
  GalleryFind full = Find("BBBBBBBBBBBB", 2.0, "b.png");
  full.poster = "/finds/posters/index.html";
  full.video = "/finds/BBBBBBBBBBBB.mp4";
  const std::string page = GalleryPage("/site", {bare, full});
  EXPECT_EQ(Attributes(page, "href"),
            (std::vector<std::string>{"../finds/a.png", "../finds/a.png", "../finds/b.png", "../finds/b.png",
                                      "../finds/posters/index.html", "../finds/BBBBBBBBBBBB.mp4"}));
  EXPECT_EQ(Attributes(page, "src"), (std::vector<std::string>{"thumbnails/BBBBBBBBBBBB.png"}));
  EXPECT_NE(page.find("no thumbnail"), std::string::npos);
}

}  // namespace
