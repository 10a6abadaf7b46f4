#include "engine/web/deep_zoom.h"

#include <gtest/gtest.h>

namespace {

PosterPageText Text(std::string command) {
  return {"<b>TITLE</b>", "/B-1.5,2.5,1,-2", "", std::move(command), "T_files/", "openseadragon/"};
}

const DeepZoomImage kImage{"png", 254, 1, 4000, 3000};

}  // namespace

TEST(PosterPageTest, TextsFromTheCommandStayText) {
  const std::string page = PosterPage(kImage, Text("ombrith /O</code><script>x()</script>.png"));
  EXPECT_EQ(page.find("<script>x()"), std::string::npos);
  EXPECT_EQ(page.find("<b>TITLE"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;TITLE&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(page.find("&lt;/code&gt;&lt;script&gt;x()&lt;/script&gt;.png"), std::string::npos);
}

TEST(PosterPageTest, CommandWrapsBetweenOptionsAndViewBetweenNumbers) {
  struct Case {
    std::string command, words;
  } cases[] = {
      {"ombrith --png --aa 2 --colour smooth /FCODE",
       "<span class=\"word\">ombrith</span> <span class=\"word\">--png</span> "
       "<span class=\"word\">--aa 2</span> <span class=\"word\">--colour smooth</span> "
       "<span class=\"word\">/FCODE</span>"},
      {"ombrith --png /B1,2", "<span class=\"word\">ombrith</span> <span class=\"word\">--png</span> "
                              "<span class=\"word\">/B1,<wbr>2</span>"},
      {"ombrith --palette", "<span class=\"word\">ombrith</span> <span class=\"word\">--palette</span>"},
  };
  for (const Case& c : cases)
    EXPECT_NE(PosterPage(kImage, Text(c.command)).find("<code>" + c.words + "</code>"), std::string::npos)
        << c.command;
  EXPECT_NE(PosterPage(kImage, Text("x")).find("<code>/B-1.5,<wbr>2.5,<wbr>1,<wbr>-2</code>"), std::string::npos);
}
