// A manual page as the Help menu shows it: the page's troff text (the man
// macros drovik's page uses, and a few more) turned into the HTML a Qt text
// browser shows, with the sections as headings, tagged paragraphs as
// definition lists and the fonts as bold and italics. Anything the page
// holds that is not understood is listed, so that a page edited with a new
// macro fails its test rather than showing the macro.
#pragma once

#include <string>
#include <vector>

struct ManualHtml {
  std::string html;
  /// One line per request or escape not understood ("line 12: .XY").
  std::vector<std::string> problems;
};

/// The HTML of the page whose troff text is page.
ManualHtml ManualPageHtml(const std::string& page);
