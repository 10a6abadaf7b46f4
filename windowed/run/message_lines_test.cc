/*
 * Checks how AddMessageText joins, splits and drops text, with a plain vector in place of the
 * status window's list box. The table runs whole message sequences through one list; a second test
 * fills a list past its limit.
 */
#include "windowed/run/message_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The list as a vector; remembers which line was selected last.
class VectorList : public LineList {
 public:
  int Count() const override { return static_cast<int>(lines.size()); }
  std::string Line(int index) const override { return lines.at(index); }
  void Delete(int index) override { lines.erase(lines.begin() + index); }
  void Add(const std::string& line) override { lines.push_back(line); }
  // An empty list gives -1, the same as before any selection.
  void SelectLast() override { selected = Count() - 1; }
  std::vector<std::string> lines;
  int selected = -1;
};

TEST(MessageLinesTest, MessagesBecomeLines) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<const char*> messages;
    Lines lines;
    bool lineOpen;
  } cases[] = {
      {"the banner's three messages make one line",
       {"Durediv Ededovovu 1.6", " Starting Up On ", "Fri Sep 04 22:15:51 1998\n", "Next\n"},
       {"Durediv Ededovovu 1.6 Starting Up On Fri Sep 04 22:15:51 1998", "Next"},
       false},
      {"an open line takes the first piece only",
       {"Writing...", "abc\ndef\n"},
       {"Writing...abc", "def"},
       false},
      {"line ends alone close an open line and add nothing", {"Writing...", "\n\n"}, {"Writing..."}, false},
      {"an empty message changes nothing", {"open", ""}, {"open"}, true},
      {"two line ends in a row make no empty line", {"a\n\nb"}, {"a", "b"}, true},
      {"progress dots grow on their line",
       {"Each '.' is 10% Complete:", ".", ".", ".", "\n", "Done\n"},
       {"Each '.' is 10% Complete:...", "Done"},
       false},
  };
  for (const Case& c : cases) {
    VectorList list;
    // One flag lives through all of a case's messages, as joining depends on it. After
    // "Writing..." it is true, so "abc\ndef\n" adds "abc" to that line, starts "def" and leaves
    // the flag false.
    bool lineOpen = false;
    for (const char* m : c.messages) AddMessageText(list, lineOpen, m);
    EXPECT_EQ(list.lines, c.lines) << c.name;
    EXPECT_EQ(lineOpen, c.lineOpen) << c.name;
    // Joining deletes and adds the last line again, so the selection must follow it.
    EXPECT_EQ(list.selected, list.Count() - 1) << c.name;
  }
}

TEST(MessageLinesTest, OldestLinesGoPastTheLimit) {
  VectorList list;
  bool lineOpen = false;
  for (int i = 0; i < kMaxStatusLines + 5; ++i)
    AddMessageText(list, lineOpen, (std::to_string(i) + "\n").c_str());
  ASSERT_EQ(list.Count(), kMaxStatusLines);
  EXPECT_EQ(list.lines.front(), "5");
  EXPECT_EQ(list.lines.back(), std::to_string(kMaxStatusLines + 4));
}

}  // namespace
