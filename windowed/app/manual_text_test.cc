// The manual page the Help menu shows is the installed one, its version
// filled in, and every macro and escape it holds is shown as formatting.
#include "windowed/app/manual_text.h"

#include <gtest/gtest.h>

#include <string>

#include "program_version.h"
#include "windowed/widgets/manual_page.h"

namespace {

TEST(DrovikManualPage, IsTheInstalledPageAndShowsWhole) {
  const std::string page = DrovikManualPage();
  EXPECT_EQ(page.rfind(".TH DROVIK 1 ", 0), 0u);
  EXPECT_NE(page.find(std::string("\"drovik ") + kProgramVersion + "\""), std::string::npos);
  EXPECT_EQ(page.find("@PROJECT_VERSION@"), std::string::npos);
  const ManualHtml html = ManualPageHtml(page);
  for (const std::string& problem : html.problems) ADD_FAILURE() << problem;
  for (const char* shown : {"<h2>SYNOPSIS</h2>", "<h2>OPTIONS</h2>", "<h2>SEE ALSO</h2>", "<b>--gallery</b>",
                            "<b>ombrith</b>(1)"}) {
    EXPECT_NE(html.html.find(shown), std::string::npos) << shown;
  }
  // No request is left as text (a line of text may start with a dot).
  for (const char* request : {"\n.B ", "\n.BR ", "\n.TP", "\n.SH", "\n.PP", "\n.I ", "\n.br"})
    EXPECT_EQ(html.html.find(request), std::string::npos) << request;
}

}  // namespace
