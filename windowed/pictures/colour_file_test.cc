// A colour file the viewer is asked to use: its colours when it holds some,
// else why the colours stay as they were, and nothing but a regular file is
// read.
#include "windowed/pictures/colour_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "windowed/pictures/colormap_save.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

class ColourFileTest : public ScratchFolderTest {
 protected:
  static bool StartsAndEnds(const std::string& text, const std::string& start, const std::string& end) {
    return text.size() >= start.size() + end.size() && text.compare(0, start.size(), start) == 0 &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
};

TEST_F(ColourFileTest, AColormapGivesItsColours) {
  const std::string path = folder_ + "/ember.map";
  const CycleColours ember = *GradientOfName("ember");
  ASSERT_TRUE(SaveColormap(path, ember));
  const ColourFileRead read = ReadColourFile(path);
  ASSERT_TRUE(read.palette.has_value()) << read.messages;
  EXPECT_EQ(ColoursOf(*read.palette), ember);
  EXPECT_EQ(read.messages, "");
}

TEST_F(ColourFileTest, WhatGivesNoColoursSaysWhy) {
  const std::string stays = ": the colours stay as they were.";
  const std::string folder = folder_ + "/folder";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string fifo = folder_ + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = folder_ + "/missing.map";
  const std::string words = Write("words.map", "hello world\n");
  const struct {
    std::string path, start, end;
    bool why;  // the system's or the reader's reason between them
  } cases[] = {
      {folder, "The colormap " + folder + " is not a regular file", stays, false},
      {fifo, "The colormap " + fifo + " is not a regular file", stays, false},  // never waited on
      {missing, "Cannot open the colormap " + missing + " - ", "", true},
      {words, "The colour file " + words + " ", stays, true},
  };
  for (const auto& c : cases) {
    const ColourFileRead read = ReadColourFile(c.path);
    EXPECT_FALSE(read.palette.has_value()) << c.path;
    EXPECT_TRUE(StartsAndEnds(read.messages, c.start, c.end)) << read.messages;
    EXPECT_EQ(read.messages.size() > c.start.size() + c.end.size(), c.why) << read.messages;
  }
}

}  // namespace
