// What the gallery and viewer learn from a file: PNGs and bitmaps written by
// the engine, with and without their info file, broken ones, and others.
#include "windowed/pictures/picture_info.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>

#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_names.h"
#include "windowed/pictures/written_maps.h"
#include "windowed/test_support/bitmap_fixtures.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

/// A map whose name's code is lossy: -0.7 is written "E" (-0.8 read back).
constexpr const char* kExactCode = "FGFGMMMMMMMM";

class PictureInfoTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    ScratchFolderTest::TearDown();
  }

  /// Has the engine render code into the folder; the file's path.
  std::string Render(const char* code, bool png, bool info, PictureFrame frame) {
    EngineSettings settings;
    settings.output = png ? OutputKind::kPng : OutputKind::kBitmap;
    settings.writeInfo = info ? 1 : 0;
    settings.left = frame.left, settings.right = frame.right, settings.top = frame.top,
    settings.bottom = frame.bottom;
    settings.width = frame.width, settings.height = frame.height;
    const CoefficientSet set = DecodeLetters(code, 12);
    EXPECT_TRUE(RenderPicture(settings, set, MessageSink{}).written);
    return folder_ + "/" + ImageFileName(set, settings);
  }

  std::filesystem::path previous_;
};

const PictureFrame kView{-1.5, 2.5, 1, -2, 48, 32};

TEST_F(PictureInfoTest, PngOfOursGivesItsExactMapViewAndSize) {
  const PictureInfo info = ReadPictureInfo(Render(kExactCode, true, false, kView), nullptr);
  ASSERT_EQ(info.kind, PictureInfo::Kind::kMap) << info.problem;
  EXPECT_EQ(info.code, kExactCode);
  EXPECT_FALSE(info.codeFromName);
  EXPECT_FALSE(info.viewAssumed);
  EXPECT_EQ(info.text.frame.left, kView.left);
  EXPECT_EQ(info.text.frame.bottom, kView.bottom);
  EXPECT_EQ(info.text.frame.width, 48);
  EXPECT_EQ(info.text.frame.height, 32);
}

TEST_F(PictureInfoTest, PngWhoseViewIsNotFiniteIsAnImageThatCannotBeZoomed) {
  // ombrith renders /Binf,5,5,-5 and records that view; there is nothing to
  // zoom in it.
  PictureFrame infinite = kView;
  infinite.left = std::numeric_limits<double>::infinity();
  const PictureInfo info = ReadPictureInfo(Render(kExactCode, true, false, infinite), nullptr);
  EXPECT_EQ(info.kind, PictureInfo::Kind::kImage);
  EXPECT_EQ(info.problem, "has a View that is not finite: it cannot be zoomed");
}

TEST_F(PictureInfoTest, PngWithoutAMapGivesItsScore) {
  // G is no exact tenth: the picture has no Map text, but a Score.
  const PictureInfo info = ReadPictureInfo(Render("GLXOYWZLBBBM", true, false, kView), nullptr);
  EXPECT_EQ(info.kind, PictureInfo::Kind::kImage);
  ASSERT_TRUE(info.text.score.has_value()) << info.problem;
  EXPECT_GE(*info.text.score, 0);
  EXPECT_LE(*info.text.score, 100);
}

TEST_F(PictureInfoTest, BitmapTakesItsCodeFromTheNameAndItsViewFromTheInfoFile) {
  const std::string withInfo = Render("UIESNULXLARA", false, true, kView);
  PictureInfo info = ReadPictureInfo(withInfo, nullptr);
  ASSERT_EQ(info.kind, PictureInfo::Kind::kMap) << info.problem;
  EXPECT_TRUE(info.codeFromName);
  EXPECT_FALSE(info.viewAssumed);
  EXPECT_EQ(info.text.frame.left, kView.left);
  EXPECT_EQ(info.text.frame.top, kView.top);
  EXPECT_EQ(info.text.frame.width, 48);
  EXPECT_TRUE(std::equal(info.text.set.a, info.text.set.a + 12, DecodeLetters("UIESNULXLARA", 12).a));

  // Without the info file: the default view at the bitmap's size, said so.
  std::filesystem::remove(folder_ + "/UIESNULXLARA.TXT");
  info = ReadPictureInfo(withInfo, nullptr);
  ASSERT_EQ(info.kind, PictureInfo::Kind::kMap);
  EXPECT_TRUE(info.viewAssumed);
  EXPECT_EQ(info.text.frame.left, -5);
  EXPECT_EQ(info.text.frame.top, 5);
  EXPECT_EQ(info.text.frame.width, 48);
  EXPECT_EQ(info.text.frame.height, 32);
  EXPECT_EQ(PictureCaption(info, "UIESNULXLARA.BMP"), "UIESNULXLARA (name)\n48 x 32, view assumed");
}

/// The engine's notice of each picture it writes, remembered in maps under
/// prefix + the name the notice gives.
PictureOrigin RememberingIn(WrittenMaps& maps, const std::string& prefix = {}) {
  PictureOrigin origin;
  origin.written = [&maps, prefix](const char* name, const PictureText& text) {
    maps.Remember(prefix + name, text);
  };
  return origin;
}

TEST_F(PictureInfoTest, BitmapThisProgramWroteKeepsItsExactMapWhileTheFileStaysAsWritten) {
  WrittenMaps maps;
  EngineSettings settings;
  settings.left = 0.1 + 0.2;  // a view the info file's six digits would round
  settings.width = 48;
  settings.height = 32;
  const CoefficientSet set = DecodeLetters(kExactCode, 12);  // its name's code is another map
  ASSERT_TRUE(RenderPicture(settings, set, MessageSink{}, RememberingIn(maps)).written);
  const std::string path = ImageFileName(set, settings);

  PictureInfo info = ReadPictureInfo(path, &maps);
  ASSERT_EQ(info.kind, PictureInfo::Kind::kMap);
  EXPECT_EQ(info.code, kExactCode);
  EXPECT_FALSE(info.codeFromName);
  EXPECT_FALSE(info.viewAssumed);
  EXPECT_EQ(info.text.frame.left, 0.1 + 0.2);

  // Only the maps handed are looked at: without them, or with another
  // program's, the name is all that is known.
  const WrittenMaps others;
  struct Unaware {
    const char* what;
    const WrittenMaps* maps;
  };
  for (const Unaware& c : {Unaware{"none", nullptr}, Unaware{"another program's", &others}}) {
    info = ReadPictureInfo(path, c.maps);
    EXPECT_TRUE(info.codeFromName) << c.what;
    EXPECT_NE(info.code, kExactCode) << c.what;
  }

  // Written again by someone else: the name is all that is known.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
  info = ReadPictureInfo(path, &maps);
  EXPECT_TRUE(info.codeFromName);
  EXPECT_NE(info.code, kExactCode);
}

TEST_F(PictureInfoTest, BitmapThisProgramWroteIsKnownByAnyPathToIt) {
  std::filesystem::create_directory_symlink(folder_, folder_ + "/linked");
  struct Case {
    bool absolute;           ///< the notice's name starts with the scratch folder
    const char* remembered;  ///< and then this, before the file's name
    const char* asked;       ///< the folder the file is looked up in, below the scratch folder
  };
  const Case cases[] = {
      {false, "./", ""},        {false, "", ""},          {true, "/./", ""},
      {false, "./", "/linked"}, {true, "/", "/linked/."}, {true, "/linked/", ""},
  };
  EngineSettings settings;
  settings.left = 0.1 + 0.2;
  settings.width = 48;
  settings.height = 32;
  const CoefficientSet set = DecodeLetters(kExactCode, 12);
  const std::string name = ImageFileName(set, settings);
  for (const Case& c : cases) {
    WrittenMaps maps;
    std::filesystem::remove(folder_ + "/" + name);
    // How the notice names the file, relative to the working folder the
    // engine wrote in.
    const std::string prefix = (c.absolute ? folder_ : std::string()) + c.remembered;
    ASSERT_TRUE(RenderPicture(settings, set, MessageSink{}, RememberingIn(maps, prefix)).written);
    const PictureInfo info = ReadPictureInfo(folder_ + c.asked + "/" + name, &maps);
    ASSERT_EQ(info.kind, PictureInfo::Kind::kMap) << c.remembered << " " << c.asked;
    EXPECT_EQ(info.code, kExactCode) << c.remembered << " " << c.asked;
    EXPECT_FALSE(info.codeFromName) << c.remembered << " " << c.asked;
    EXPECT_EQ(info.text.frame.left, 0.1 + 0.2) << c.remembered << " " << c.asked;
  }
}

TEST_F(PictureInfoTest, BrokenFilesAreUnreadableWithTheirReason) {
  const std::string png = Render(kExactCode, true, false, kView);
  const std::string bmp = Render("UIESNULXLARA", false, false, kView);
  std::filesystem::resize_file(png, std::filesystem::file_size(png) / 2);
  std::filesystem::resize_file(bmp, std::filesystem::file_size(bmp) - 10);
  for (const std::string& path : {png, bmp}) {
    const PictureInfo info = ReadPictureInfo(path, nullptr);
    EXPECT_EQ(info.kind, PictureInfo::Kind::kUnreadable) << path;
    EXPECT_NE(info.problem, "") << path;
    EXPECT_EQ(PictureCaption(info, "x.png"), "x.png\nunreadable\n" + info.problem);
  }
  EXPECT_EQ(ReadPictureInfo(folder_ + "/missing.png", nullptr).kind, PictureInfo::Kind::kUnreadable);
  EXPECT_EQ(ReadPictureInfo(folder_, nullptr).kind, PictureInfo::Kind::kUnreadable);
  // Not a map of ours: an image to show as it is.
  EXPECT_EQ(ReadPictureInfo(Write("note.jpg", "\xFF\xD8\xFF"), nullptr).kind, PictureInfo::Kind::kImage);
  EXPECT_EQ(ReadPictureInfo(Write("holiday.bmp", "BM" + std::string(60, '\0')), nullptr).kind,
            PictureInfo::Kind::kImage);
}

TEST_F(PictureInfoTest, BitmapsOfOtherProgramsAreReadUnlessTheirPixelsAreMissing) {
  const IndexRows rows = FixtureRows(40, 30, [](int x, int) { return static_cast<uint8_t>(x / 10 * 60); });
  const std::string compressed = EightBitBitmap(rows, true);
  // Named by a code: a picture of that map, whatever stores its pixels.
  PictureInfo info = ReadPictureInfo(Write("UIESNULXLARA.BMP", compressed), nullptr);
  ASSERT_EQ(info.kind, PictureInfo::Kind::kMap) << info.problem;
  EXPECT_TRUE(info.codeFromName);
  EXPECT_EQ(info.text.frame.width, 40);
  EXPECT_EQ(info.text.frame.height, 30);
  EXPECT_EQ(ReadPictureInfo(Write("holiday.bmp", compressed), nullptr).kind, PictureInfo::Kind::kImage);
  struct Cut {
    const char* name;
    std::string bytes;
  };
  const std::string plain = EightBitBitmap(rows, false);
  const Cut cuts[] = {
      {"UIESNULXLARA.BMP", compressed.substr(0, compressed.size() - 40)},
      {"holiday.bmp", compressed.substr(0, compressed.size() - 40)},
      {"holiday.bmp", plain.substr(0, plain.size() - 1)},
      {"holiday.bmp", plain.substr(0, 40)},
  };
  for (const Cut& cut : cuts) {
    info = ReadPictureInfo(Write(cut.name, cut.bytes), nullptr);
    EXPECT_EQ(info.kind, PictureInfo::Kind::kUnreadable) << cut.name << " " << cut.bytes.size();
    EXPECT_EQ(info.problem.rfind("is cut off", 0), 0u)
        << cut.name << " " << cut.bytes.size() << ": " << info.problem;
  }
}

TEST(PictureCaptionTest, TheFileNameComesFirstUnlessTheExactCodeNamesTheFile) {
  PictureInfo info;
  info.kind = PictureInfo::Kind::kMap;
  info.code = kExactCode;
  info.text.frame.width = 48;
  info.text.frame.height = 32;
  struct Case {
    const char* name;
    std::string caption;
  };
  const Case cases[] = {
      {"FGFGMMMMMMMM.PNG", std::string(kExactCode) + "\n48 x 32"},
      {"fgfgmmmmmmmm.png", std::string(kExactCode) + "\n48 x 32"},
      {"EFEFMMMMMMMM.PNG", "EFEFMMMMMMMM.PNG\n" + std::string(kExactCode) + "\n48 x 32"},
      {"FGFGMMMMMMMM.2.png", "FGFGMMMMMMMM.2.png\n" + std::string(kExactCode) + "\n48 x 32"},
      {"FGFGMMMMMMMM", "FGFGMMMMMMMM\n" + std::string(kExactCode) + "\n48 x 32"},
      {"x.png", "x.png\n" + std::string(kExactCode) + "\n48 x 32"},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureCaption(info, c.name), c.caption) << c.name;
  info.code.clear();
  EXPECT_EQ(PictureCaption(info, "x.png"), "x.png\n48 x 32");
  info.kind = PictureInfo::Kind::kImage;
  EXPECT_EQ(PictureCaption(info, "x.png"), "x.png");
}

TEST(BitmapNameTest, CodeNamesAreTwelveLettersAToYBeforeBmp) {
  struct Case {
    const char* name;
    const char* code;
  };
  const Case cases[] = {
      {"UIESNULXLARA.BMP", "UIESNULXLARA"},
      {"uiesnulxlara.bmp", "UIESNULXLARA"},
      {"UIESNULXLARA.PNG", ""},
      {"UIESNULXLAR.BMP", ""},
      {"UIESNULXLARZ.BMP", ""},
      {"UIESNULXLARA1.BMP", ""},
      {"pic.bmp", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOfBitmapName(c.name), c.code) << c.name;
}

TEST(InfoTextTest, TheLastCompleteBlockOfTheCodeAndSizeGivesTheView) {
  const std::string text =
      "Ombrith Info File Created Fri Sep 04 22:15:51 1998\nFractal Parameters: ABCDEFGHIJKL.\n"
      "Left = -1\nRight = 1\nTop = 1\nBottom = -1\nWidth = 64\nHeight = 48\n"
      "Ombrith Info File Created Fri Sep 04 22:16:51 1998\nFractal Parameters: ABCDEFGHIJKL.\n"
      "Left = -2\nRight = 2\nTop = 2\nBottom = -2\nWidth = 64\nHeight = 48\n"
      "Ombrith Info File Created Fri Sep 04 22:17:51 1998\nFractal Parameters: ABCDEFGHIJKL.\n"
      "Left = -3\nRight = 3\nTop = 3\nBottom = -3\nWidth = 32\nHeight = 24\n"
      "Ombrith Info File Created Fri Sep 04 22:18:51 1998\nFractal Parameters: ABCDEFGHIJKL.\n"
      "Left = -4\nRight = 4\nTop = 4\n";  // cut short
  EXPECT_EQ(FrameFromInfoText(text, "ABCDEFGHIJKL", 64, 48)->left, -2);
  EXPECT_EQ(FrameFromInfoText(text, "ABCDEFGHIJKL", 32, 24)->bottom, -3);
  EXPECT_FALSE(FrameFromInfoText(text, "ABCDEFGHIJKL", 10, 10));
  EXPECT_FALSE(FrameFromInfoText(text, "ABCDEFGHIJKM", 64, 48));
  EXPECT_FALSE(FrameFromInfoText("", "ABCDEFGHIJKL", 64, 48));
}

TEST(InfoTextTest, ABlockWithAValueOutOfRangeIsPassedOver) {
  // A sound block, then one of the same code and size with one line
  // changed: the sound block's view stands.
  const std::string good =
      "Fractal Parameters: ABCDEFGHIJKL.\nLeft = -2\nRight = 2\nTop = 2\nBottom = -2\nWidth = 64\nHeight = "
      "48\n";
  // Each in place of the line that starts like it.
  const char* const changedLines[] = {
      "Width = 1e20", "Width = nan",         "Width = -64",         "Width = 0",  "Width = 64.5",
      "Height = inf", "Height = 4294967344", "Height = 2147483648", "Left = nan", "Right = inf",
      "Top = -inf",   "Bottom = 1e999",      "Left = -nan",
  };
  for (const char* changed : changedLines) {
    std::string bad =
        "Fractal Parameters: ABCDEFGHIJKL.\nLeft = -3\nRight = 3\nTop = 3\nBottom = -3\nWidth = 64\nHeight = "
        "48\n";
    const std::string line = changed;
    const std::string key = line.substr(0, line.find('=') + 2);
    const size_t at = bad.find(key);
    ASSERT_NE(at, std::string::npos) << changed;
    bad.replace(at, bad.find('\n', at) - at, line);
    const std::optional<PictureFrame> frame = FrameFromInfoText(good + bad, "ABCDEFGHIJKL", 64, 48);
    ASSERT_TRUE(frame) << changed;
    EXPECT_EQ(frame->left, -2) << changed;
    EXPECT_EQ(frame->bottom, -2) << changed;
    // Alone, the block gives no view at all.
    EXPECT_FALSE(FrameFromInfoText(bad, "ABCDEFGHIJKL", 64, 48)) << changed;
  }
  // The largest side there can be still reads.
  const std::optional<PictureFrame> widest = FrameFromInfoText(
      "Fractal Parameters: ABCDEFGHIJKL.\nLeft = -1\nRight = 1\nTop = 1\nBottom = -1\nWidth = 2147483647\n"
      "Height = 1\n",
      "ABCDEFGHIJKL", INT32_MAX, 1);
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->width, INT32_MAX);
}

}  // namespace
