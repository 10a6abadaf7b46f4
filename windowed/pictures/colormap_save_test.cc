// A saved palette reads back through the engine's colour-file reader to the
// very colours saved, and a save that cannot be written changes nothing.
#include "windowed/pictures/colormap_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/colour/chosen_palette.h"
#include "engine/colour/gradients.h"
#include "engine/colour/palette.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

std::string FileText(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

class ColormapSaveTest : public ScratchFolderTest {
 protected:
  /// The palette the engine reads from the file at path.
  static Palette ReadBack(const std::string& path) {
    FILE* in = fopen(path.c_str(), "rb");
    EXPECT_NE(in, nullptr);
    if (in == nullptr) return {};
    const Palette palette = PaletteOfColourFile(in, path.c_str(), MessageSink{});
    fclose(in);
    return palette;
  }
};

TEST_F(ColormapSaveTest, SavedPaletteReadsBackToTheSameColours) {
  // Black and white at the ends catch a line too short for the reader
  // ("0 0 0") and the order of the lines; every gradient, reversed too.
  std::vector<CycleColours> palettes;
  CycleColours ends{};
  ends[0] = Rgb{255, 255, 255};
  ends[60] = Rgb{1, 2, 3};
  palettes.push_back(ends);
  for (std::string_view name : GradientNames()) {
    CycleColours colours = *GradientOfName(name);
    palettes.push_back(colours);
    std::reverse(colours.begin(), colours.end());
    palettes.push_back(colours);
  }
  const std::string path = folder_ + "/saved.map";
  for (const CycleColours& colours : palettes) {
    ASSERT_TRUE(SaveColormap(path, colours));
    EXPECT_EQ(ColoursOf(ReadBack(path)), colours);
  }
}

TEST_F(ColormapSaveTest, AFailedSaveLeavesTheFileThereAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  const std::string path = Write("kept.map", "1 2 3\n");
  ASSERT_EQ(chmod(folder_.c_str(), 0500), 0);  // no new file beside it
  const bool saved = SaveColormap(path, *GradientOfName(kRainbowName));
  chmod(folder_.c_str(), 0700);
  EXPECT_FALSE(saved);
  EXPECT_EQ(FileText(path), "1 2 3\n");
}

}  // namespace
