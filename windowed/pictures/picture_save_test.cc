// A saved picture is on disk whole, with its map inside, or not at all:
// cancelled or failed saves leave nothing, not even the file beside it.
#include "windowed/pictures/picture_save.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

#include <functional>

#include "engine/colour/palette.h"
#include "engine/finds/test_support.h"
#include "engine/map/letter_code.h"
#include "engine/picture/png_reader.h"
#include "windowed/parameters/parameter_set.h"
#include "windowed/parameters/whole_file.h"
#include "windowed/pictures/colormap_save.h"
#include "windowed/pictures/favourites.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

// Both helpers work from scratch: a test judges a save by the picture it reads back or by what
// folder_ holds afterwards.
class PictureSaveTest : public ScratchFolderTest {
 protected:
  // The view is the same 64 x 48 frame on every call and only the smoothing differs, so tests can
  // expect 48 rows and the same map whichever picture they saved.
  PictureText Picture(int32_t smoothing) const {
    PictureText text;
    text.set = DecodeLetters("UIESNULXLARA", 12);
    text.frame = PictureFrame{-1.5, 2.5, 1, -2, 64, 48};
    text.smoothing = smoothing;
    text.software = "drovik test";
    return text;
  }
  // Counts every entry directly in folder_, hidden ones too, so a temporary file left beside the
  // saved name raises the number.
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  }
};

TEST_F(PictureSaveTest, WrittenPictureCarriesItsMapAndEveryRowWasReported) {
  // With and without smoothing, rowWritten must hear of 48 rows: it is told of picture rows,
  // whatever is sampled inside them.
  for (int32_t smoothing : {0, 2}) {
    const std::string path = folder_ + "/saved" + std::to_string(smoothing) + ".png";
    int32_t rows = 0;
    const PictureSaveResult result =
        SavePngPicture(path, Picture(smoothing), BuiltinPalette(), RenderMachine{}, [&](int32_t) {
          ++rows;
          return true;
        });
    ASSERT_TRUE(result.written);
    EXPECT_EQ(rows, 48);
    FILE* in = fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    const PngTextResult png = ReadPngText(in);
    fclose(in);
    ASSERT_TRUE(png.ok) << png.problem;
    // The map is parsed from the text found in the file itself, so this checks what reached the
    // disk and not what was passed in.
    const PictureTextResult text = ParsePictureChunks(png.text);
    ASSERT_TRUE(text.text) << text.problem;
    EXPECT_EQ(text.text->frame.left, -1.5);
    EXPECT_EQ(text.text->frame.height, 48);
    EXPECT_TRUE(std::equal(text.text->set.a, text.text->set.a + 12, Picture(0).set.a));
  }
}

TEST_F(PictureSaveTest, CancelledOrFailedSaveLeavesNothingAndKeepsTheOldFile) {
  // The old content is 26 bytes long, the size expected after the cancelled save.
  const std::string path = Write("old.png", "the picture that was there");
  // Row 10 is the first one refused, so the save is stopped part way and not before it has begun.
  const PictureSaveResult cancelled = SavePngPicture(path, Picture(0), BuiltinPalette(), RenderMachine{},
                                                     [](int32_t row) { return row < 10; });
  EXPECT_FALSE(cancelled.written);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(std::filesystem::file_size(path), 26u);
  EXPECT_EQ(FilesInFolder(), 1u);

  const std::string fresh = folder_ + "/fresh.png";
  EXPECT_FALSE(SavePngPicture(fresh, Picture(3), BuiltinPalette(), RenderMachine{}, [](int32_t) {
                 return false;
               }).written);
  EXPECT_FALSE(std::filesystem::exists(fresh));

  // The folder does not exist, so this fails without rowWritten refusing a row: cancelled must
  // stay false. The empty rowWritten is allowed, as SavePngPicture tests it before calling.
  const PictureSaveResult failed =
      SavePngPicture(folder_ + "/missing/x.png", Picture(0), BuiltinPalette(), RenderMachine{}, {});
  EXPECT_FALSE(failed.written);
  EXPECT_FALSE(failed.cancelled);
  EXPECT_EQ(FilesInFolder(), 1u);
}

// Every save of drovik writes by the engine's one rule for output files:
// nothing that is not a regular file is replaced, and a link is followed.
TEST_F(PictureSaveTest, NoSaveReplacesWhatIsNotARegularFile) {
  // Each kind of save is wrapped as a bool of a path, so one check serves them all. The names
  // become folder names below and must differ, or mkdir fails.
  const struct {
    const char* name;
    std::function<bool(const std::string&)> save;
  } saves[] = {
      {"whole file", [](const std::string& path) { return WriteWholeFile(path, "bytes\n"); }},
      {"parameter set", [](const std::string& path) { return WriteParameterSetFile(path, FormValues{}); }},
      {"palette", [](const std::string& path) { return SaveColormap(path, CycleColours{}); }},
      {"favourites",
       [](const std::string& path) {
         Favourites favourites(path);
         return favourites.Set(Favourite{"UIESNULXLARA", "-1,1,1,-1", "/tmp/pic.png"}, true);
       }},
      {"picture",
       [this](const std::string& path) {
         return SavePngPicture(path, Picture(0), BuiltinPalette(), RenderMachine{}, {}).written;
       }},
  };
  // Each save gets a folder of its own, so nothing left by one check can be met by the next.
  for (const auto& save : saves) {
    SCOPED_TRACE(save.name);
    const std::string folder = folder_ + "/" + save.name;
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ExpectNothingReplacedThatIsNotARegularFile(folder, save.save);
  }
}

}  // namespace
