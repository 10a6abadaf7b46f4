// The manual page as the Help menu shows it: each man macro and escape the
// pages use made the HTML it stands for, and what is not understood listed.
#include "windowed/widgets/manual_page.h"

#include <gtest/gtest.h>

namespace {

TEST(ManualPageHtml, MakesEachMacroAndEscapeItsHtml) {
  struct Case {
    const char* page;
    const char* html;
  };
  const Case cases[] = {
      {".TH DROVIK 1 \"\" \"drovik 1.2\" \"User Commands\"\n",
       "<h1>DROVIK(1)</h1>\n<p><i>drovik 1.2</i></p>\n"},
      {".SH SEE ALSO\n.BR ombrith (1)\n", "<h2>SEE ALSO</h2>\n<p><b>ombrith</b>(1)</p>\n"},
      // Lines are filled into one paragraph; .PP starts the next.
      {"one\ntwo\n.PP\nthree\n", "<p>one\ntwo</p>\n<p>three</p>\n"},
      {"a \\(lqquote\\(rq \\- \\&.dot & <b>\n", "<p>a \u201cquote\u201d - .dot &amp; &lt;b&gt;</p>\n"},
      {"\\fBbold\\fR and \\fIitalic\\fP back\n", "<p><b>bold</b> and <i>italic</i> back</p>\n"},
      // The alternating fonts, with no space between their arguments;
      // \fP inside one goes back to its font.
      {".BI \\-\\-gallery \" \\fR[\\fPfolder\\fR]\\fP\"\n",
       "<p><b>--gallery</b><i> </i>[<i>folder</i>]<i></i></p>\n"},
      {".IB CODE . width x height .BMP\n",
       "<p><i>CODE</i><b>.</b><i>width</i><b>x</b><i>height</i><b>.BMP</b></p>\n"},
      {".B\nnext line\n", "<p><b>next line</b></p>\n"},
      // Tagged paragraphs in a row make one list; .TQ adds a tag.
      {".TP\n.B /P\nRun it.\n.TP\n.B /Q\n.TQ\n.B /R\nEnd.\n.PP\nAfter.\n",
       "<dl><dt><b>/P</b></dt><dd>Run it.</dd>\n<dt><b>/Q</b></dt><dt><b>/R</b></dt><dd>End.</dd>\n"
       "</dl>\n<p>After.</p>\n"},
      {"first\n.br\nsecond\n", "<p>first<br>\n\nsecond</p>\n"},
      {".\\\" a comment\ntext \\\" and one at the end\n", "<p>text </p>\n"},
      {".nf\n  kept  as is\n.fi\n", "<pre>  kept  as is\n</pre>\n"},
  };
  for (const Case& c : cases) {
    const ManualHtml html = ManualPageHtml(c.page);
    EXPECT_EQ(html.html, c.html) << c.page;
    EXPECT_TRUE(html.problems.empty()) << c.page << html.problems.front();
  }
}

TEST(ManualPageHtml, ListsWhatItDoesNotUnderstand) {
  const ManualHtml html = ManualPageHtml("text\n.XY odd\n\\(zz and \\fQ and \\k\n");
  EXPECT_EQ(html.problems,
            (std::vector<std::string>{"line 2: .XY", "line 3: \\(zz", "line 3: \\fQ", "line 3: \\k"}));
}

}  // namespace
