// The favourites file: starred pictures read back by a new object, as after
// a restart; lines that do not read passed over and kept; the user's data
// folder found by the desktop's rule; a file that cannot be read not saved
// over.
#include "windowed/pictures/favourites.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <optional>

#include "windowed/parameters/small_file.h"
#include "windowed/test_support/environment_value.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

class FavouritesTest : public ScratchFolderTest {};

TEST_F(FavouritesTest, StarredPicturesOutlastARestart) {
  const EnvironmentValue data("XDG_DATA_HOME", folder_.c_str());
  ASSERT_EQ(FavouritesPath(), folder_ + "/drovik/favourites.tsv");
  const Favourite first{"UIESNULXLARA", "-2,2,1.5,-1.5", "/pictures/UIESNULXLARA.PNG"};
  const Favourite second{"", "", "/pictures/photo.jpg"};
  const Favourite third{"PILLSOYJAJTB", "-1,1,1,-1", "/pictures/other PILLSOYJAJTB.PNG"};
  {
    Favourites favourites(FavouritesPath());
    ASSERT_TRUE(favourites.Load());  // no file yet: none
    EXPECT_TRUE(favourites.All().empty());
    for (const Favourite& favourite : {first, second, third}) ASSERT_TRUE(favourites.Set(favourite, true));
    ASSERT_TRUE(favourites.Set(second, false));
    ASSERT_TRUE(favourites.Set(first, true));  // twice starred: once kept
  }
  Favourites restarted(FavouritesPath());
  ASSERT_TRUE(restarted.Load());
  ASSERT_EQ(restarted.All().size(), 2u);
  EXPECT_EQ(FavouriteLine(restarted.All()[0]), FavouriteLine(first));
  EXPECT_EQ(FavouriteLine(restarted.All()[1]), FavouriteLine(third));
  EXPECT_TRUE(restarted.Has(third.path));
  EXPECT_FALSE(restarted.Has(second.path));
  const SmallFile file = ReadSmallFile(FavouritesPath(), 1000);
  EXPECT_EQ(file.text,
            "UIESNULXLARA\t-2,2,1.5,-1.5\t/pictures/UIESNULXLARA.PNG\n"
            "PILLSOYJAJTB\t-1,1,1,-1\t/pictures/other PILLSOYJAJTB.PNG\n");
}

TEST_F(FavouritesTest, BadLinesArePassedOverAndKept) {
  const std::string path = Write("favourites.tsv",
                                 "A\tV\t/good/one.png\n"
                                 "only\ttwo fields\n"
                                 "too\tmany\tfields\t/x.png\n"
                                 "C\tV\trelative/path.png\n"
                                 "\n"
                                 "A\tV\t/good/one.png\n"
                                 "B\tW\t/good/two.png");  // no last line break
  Favourites favourites(path);
  ASSERT_TRUE(favourites.Load());
  ASSERT_EQ(favourites.All().size(), 2u);
  EXPECT_EQ(favourites.All()[0].path, "/good/one.png");
  EXPECT_EQ(favourites.All()[1].code, "B");
  EXPECT_EQ(favourites.BadLines().size(), 4u);  // the three bad ones and the repeat
  // A save keeps the lines it could not read.
  ASSERT_TRUE(favourites.Set({"D", "X", "/good/three.png"}, true));
  Favourites again(path);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.All().size(), 3u);
  EXPECT_EQ(again.BadLines(), favourites.BadLines());
}

TEST_F(FavouritesTest, AFileThatCannotBeReadIsNotSavedOver) {
  // A folder in the file's place, and a file too large to be ours.
  Favourites folder(folder_);
  EXPECT_FALSE(folder.Load());
  EXPECT_FALSE(folder.Set({"A", "V", "/a.png"}, true));
  EXPECT_EQ(folder.Problem().rfind("Cannot read favourites " + folder_ + ": ", 0), 0u) << folder.Problem();

  const std::string huge = Write("huge.tsv", std::string(17 * 1024 * 1024, 'x'));
  Favourites large(huge);
  EXPECT_FALSE(large.Set({"A", "V", "/a.png"}, true));
  EXPECT_EQ(ReadSmallFile(huge, 18 * 1024 * 1024).text.size(), 17u * 1024 * 1024);

  // A path holding a tab could not be read back: refused.
  Favourites favourites(folder_ + "/f.tsv");
  EXPECT_FALSE(favourites.Set({"A", "V", "/a\tb.png"}, true));
  EXPECT_FALSE(favourites.Problem().empty());
}

TEST_F(FavouritesTest, ManyLinesAreReadOnceWithEachRepeatPassedOver) {
  // Every tenth line repeats the path of the line before it.
  constexpr int kLines = 20000;
  std::string text;
  for (int line = 0; line < kLines; ++line) {
    const int picture = line % 10 == 9 ? line - 1 : line;
    text += "CODE\t-1,1,1,-1\t/pictures/" + std::to_string(picture) + ".png\n";
  }
  Favourites favourites(Write("favourites.tsv", text));
  ASSERT_TRUE(favourites.Load());
  EXPECT_EQ(favourites.All().size(), 18000u);
  EXPECT_EQ(favourites.BadLines().size(), 2000u);
  EXPECT_TRUE(favourites.Has("/pictures/19998.png"));
  EXPECT_FALSE(favourites.Has("/pictures/19999.png"));
  EXPECT_FALSE(favourites.Has("/pictures/1.png/"));
  // Unstarred and starred again: found, and last in the file.
  ASSERT_TRUE(favourites.Set({"CODE", "V", "/pictures/0.png"}, false));
  EXPECT_FALSE(favourites.Has("/pictures/0.png"));
  ASSERT_TRUE(favourites.Set({"CODE", "V", "/pictures/0.png"}, true));
  EXPECT_TRUE(favourites.Has("/pictures/0.png"));
  EXPECT_EQ(favourites.All().back().path, "/pictures/0.png");
  EXPECT_EQ(favourites.All().size(), 18000u);
}

TEST_F(FavouritesTest, WhatAnotherProgramSavedIsKeptAndOnlyThenReadAgain) {
  const std::string path = Write("favourites.tsv", "A\tV\t/one.png\n");
  Favourites here(path), elsewhere(path);
  ASSERT_TRUE(here.Load());
  ASSERT_TRUE(here.Set({"B", "W", "/two.png"}, true));
  // Nothing changed the file since this object wrote it: nothing to read.
  const uint64_t version = here.Version();
  ASSERT_TRUE(here.Refresh());
  EXPECT_EQ(here.Version(), version);
  // Another program (another object here) stars a picture; the next star
  // here keeps it.
  ASSERT_TRUE(elsewhere.Set({"C", "X", "/three.png"}, true));
  ASSERT_TRUE(here.Set({"D", "Y", "/four.png"}, true));
  EXPECT_TRUE(here.Has("/three.png"));
  EXPECT_EQ(ReadSmallFile(path, 1000).text,
            "A\tV\t/one.png\nB\tW\t/two.png\nC\tX\t/three.png\nD\tY\t/four.png\n");
  // And a file removed elsewhere is no favourites.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  ASSERT_TRUE(here.Refresh());
  EXPECT_TRUE(here.All().empty());
}

TEST(UserDataFolderTest, FollowsTheDesktopsRule) {
  const EnvironmentValue home("HOME", "/home/someone");
  {
    const EnvironmentValue data("XDG_DATA_HOME", "/data/here");
    EXPECT_EQ(UserDataFolder(), "/data/here");
  }
  for (const char* ignored : {"relative/data", "", static_cast<const char*>(nullptr)}) {
    const EnvironmentValue data("XDG_DATA_HOME", ignored);
    EXPECT_EQ(UserDataFolder(), "/home/someone/.local/share") << (ignored ? ignored : "(unset)");
    EXPECT_EQ(FavouritesPath(), "/home/someone/.local/share/drovik/favourites.tsv");
  }
}

}  // namespace
