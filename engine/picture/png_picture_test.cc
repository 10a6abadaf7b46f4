#include "engine/colour/palette.h"
#include "engine/picture/png_picture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "engine/colour/smoothing.h"
#include "engine/files/whole_number.h"
#include "engine/finds/test_support.h"
#include "engine/map/letter_code.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/png_reader.h"

namespace {

/// A PNG's pixels as 8-bit RGB, decoded by libpng on its own.
std::vector<uint8_t> DecodeRgb(const std::string& bytes, int32_t& width, int32_t& height) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int32_t>(image.width);
  height = static_cast<int32_t>(image.height);
  return rgb;
}

/// The colours a bitmap of the same picture shows, top row first.
std::vector<uint8_t> CycleColours(const PictureText& text, const Palette& palette) {
  std::vector<uint8_t> indices;
  RenderToMemory(text.set, text.frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kPaletteIndices,
                 indices);
  std::vector<uint8_t> rgb;
  for (uint8_t i : indices) {
    rgb.insert(rgb.end(), {palette[i * 4 + 2], palette[i * 4 + 1], palette[i * 4]});
  }
  return rgb;
}

class PngPictureTest : public EngineTest {
 protected:
  /// Writes text's picture to a file and returns its bytes.
  std::string Write(const PictureText& text, const Palette& palette, const RowWritten& rows = {}) {
    FILE* out = fopen("picture.png", "wb");
    EXPECT_TRUE(WritePngPicture(out, text, palette, RenderMachine{}, rows));
    fclose(out);
    return ReadFile("picture.png");
  }

  PictureText Text(int32_t smoothing) {
    PictureText text;
    // Accepted by the search; odd sizes so that no row is a whole register.
    text.set = DecodeLetters("CXWJRDKWSFSW", 12);
    text.frame = PictureFrame{-1.5, 1.25, 1.0, -0.75, 37, 23};
    text.smoothing = smoothing;
    text.software = "ombrith test";
    return text;
  }
};

TEST_F(PngPictureTest, PalettePixelsHaveTheBitmapsColoursAndTheTextReadsBack) {
  for (const Palette& palette : {BuiltinPalette(), Palette{}}) {
    const PictureText text = Text(0);
    const std::string bytes = Write(text, palette);
    int32_t width = 0, height = 0;
    EXPECT_EQ(DecodeRgb(bytes, width, height), CycleColours(text, palette));
    EXPECT_EQ(width, 37);
    EXPECT_EQ(height, 23);

    FILE* in = fopen("picture.png", "rb");
    const PngTextResult read = ReadPngText(in);
    fclose(in);
    ASSERT_TRUE(read.ok) << read.problem;
    // The colours written are recorded, whatever the text said of them; the
    // score of the counts comes after the pixels, as rendering again gives it.
    PictureText recorded = text;
    recorded.palette = ColoursOf(palette);
    std::vector<TextChunk> expected = PictureChunks(recorded);
    expected.emplace_back(kScoreKey, ScoreText(*ScoreOfPicture(text, RenderMachine{})));
    EXPECT_EQ(read.text, expected);
    EXPECT_GT(bytes.find("tEXtScore"), bytes.find("IDAT"));
  }
}

TEST_F(PngPictureTest, AScoreIsOfThePictureAtItsOwnSizeWhateverItsSmoothing) {
  // The find of 160 x 120 whose grid's band edges once raised its score
  // from 56 to 77 as --aa went from 1 to 4.
  PictureText text = Text(0);
  text.set = DecodeLetters("UIESNULXLARA", 12);
  text.frame = PictureFrame{-1.5, 2.5, 1.0, -2.0, 160, 120};
  const double unsmoothed = ScoreOfRender(text.set, text.frame, RenderMachine{});
  for (int32_t smoothing : {0, 1, 2, 3, 4, 5, 8}) {
    text.smoothing = smoothing;
    Write(text, BuiltinPalette());
    FILE* in = fopen("picture.png", "rb");
    const PngTextResult read = ReadPngText(in);
    fclose(in);
    ASSERT_TRUE(read.ok) << read.problem;
    const std::string written = read.text.back().second;
    ASSERT_EQ(read.text.back().first, kScoreKey);
    // Rendering the picture again to score it gives the very same score.
    EXPECT_EQ(written, ScoreText(*ScoreOfPicture(text, RenderMachine{}))) << smoothing;
    // Smoothing by a power of two samples each pixel's first sample at the
    // very point of the picture unsmoothed; another smoothing at a point a
    // rounding away.
    const double score = *ParseDecimalNumber(written);
    if ((smoothing & (smoothing - 1)) == 0) {
      EXPECT_EQ(written, ScoreText(unsmoothed)) << smoothing;
    } else {
      EXPECT_NEAR(score, unsmoothed, 1.0) << smoothing;
    }
  }
}

TEST_F(PngPictureTest, TextBeyondAsciiIsWrittenAsUtf8AndReadBackTheSame) {
  struct Case {
    const char* path;
    const char* chunkType;  // of the Colormap text
    const char* readBack;
  };
  const Case cases[] = {
      {"maps/c0.map", "tEXt", "maps/c0.map"},
      {"cartes/\xC3\xA9t\xC3\xA9.map", "iTXt", "cartes/\xC3\xA9t\xC3\xA9.map"},  // UTF-8
      // Bytes that are no UTF-8 are Latin-1 in a tEXt chunk, read as such.
      {"cartes/\xE9t\xE9.map", "tEXt", "cartes/\xC3\xA9t\xC3\xA9.map"},
  };
  for (const Case& c : cases) {
    PictureText text = Text(0);
    text.colormapPath = c.path;
    const std::string bytes = Write(text, BuiltinPalette());
    // A text chunk is its type, then keyword, a zero byte and (iTXt) the
    // compression flag and method, language and translated keyword.
    EXPECT_NE(bytes.find(std::string(c.chunkType) + "Colormap"), std::string::npos) << c.path;
    EXPECT_NE(bytes.find("tEXtMap"), std::string::npos);
    if (std::string(c.chunkType) == "iTXt") {
      EXPECT_NE(bytes.find(std::string("iTXtColormap\0\0\0\0\0", 17) + c.path), std::string::npos);
    }
    FILE* in = fopen("picture.png", "rb");
    const PngTextResult read = ReadPngText(in);
    fclose(in);
    ASSERT_TRUE(read.ok) << read.problem;
    const PictureTextResult parsed = ParsePictureChunks(read.text);
    ASSERT_TRUE(parsed.text) << parsed.problem;
    EXPECT_EQ(parsed.text->colormapPath, c.readBack);
    // The command line holds the path too, and goes the same way.
    EXPECT_NE(bytes.find(std::string(c.chunkType) + "Comment"), std::string::npos) << c.path;
  }
}

TEST_F(PngPictureTest, OneSampleAPixelGivesThePaletteColoursInRgb) {
  const PictureText text = Text(1);
  int32_t width = 0, height = 0;
  EXPECT_EQ(DecodeRgb(Write(text, BuiltinPalette()), width, height), CycleColours(text, BuiltinPalette()));
}

TEST_F(PngPictureTest, RowsAreReportedTopFirstAndStopWhenAsked) {
  for (int32_t smoothing : {0, 3}) {
    std::vector<int32_t> rows;
    Write(Text(smoothing), BuiltinPalette(), [&](int32_t row) {
      rows.push_back(row);
      return true;
    });
    ASSERT_EQ(rows.size(), 23u) << smoothing;
    for (int32_t r = 0; r < 23; ++r) EXPECT_EQ(rows[r], r);

    FILE* out = fopen("stopped.png", "wb");
    EXPECT_FALSE(WritePngPicture(out, Text(smoothing), BuiltinPalette(), RenderMachine{},
                                 [](int32_t row) { return row < 5; }));
    fclose(out);
  }
}

TEST_F(PngPictureTest, PicturesWiderThanAMillionPixelsAreWrittenAndReadBack) {
  PictureText text = Text(0);
  text.frame.width = 1000001;  // libpng's own limit, unless told otherwise
  text.frame.height = 2;
  Write(text, BuiltinPalette());
  FILE* in = fopen("picture.png", "rb");
  const PngTextResult read = ReadPngText(in);
  fclose(in);
  EXPECT_TRUE(read.ok) << read.problem;
}

TEST_F(PngPictureTest, ReaderRefusesWhatIsNotAWholePng) {
  const std::string whole = Write(Text(0), BuiltinPalette());
  std::string badCrc = whole;
  badCrc[whole.find("IDAT") + 10] ^= 0x55;  // inside the compressed pixels
  std::string hugeText = whole;             // a text chunk that claims two gigabytes
  hugeText.replace(whole.find("tEXt") - 4, 4, std::string("\x7f\xff\xff\x00", 4));
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"empty", "", "is not a PNG file"},
      {"text", "Map=MMMMMMMMMMMM\n", "is not a PNG file"},
      {"a bitmap", "BM" + std::string(100, '\0'), "is not a PNG file"},
      {"signature only", whole.substr(0, 8), "is cut off"},
      {"cut in the pixels", whole.substr(0, whole.find("IDAT") + 20), "is cut off"},
      {"no end chunk", whole.substr(0, whole.size() - 12), "is cut off"},
      {"a chunk longer than the file", hugeText, "is cut off"},
      {"damaged pixels", badCrc, "is damaged"},
  };
  for (const Case& c : cases) {
    WriteFile("bad.png", c.bytes);
    FILE* in = fopen("bad.png", "rb");
    const PngTextResult read = ReadPngText(in);
    fclose(in);
    EXPECT_FALSE(read.ok) << c.what;
    EXPECT_NE(read.problem.find(c.problem), std::string::npos) << c.what << " gave: " << read.problem;
  }
}

/// bytes with the text chunk of key given text instead, its CRC made anew.
std::string WithText(const std::string& bytes, const std::string& key, const std::string& text) {
  const size_t type = bytes.find("tEXt" + key + std::string(1, '\0'));
  EXPECT_NE(type, std::string::npos) << key;
  const uint32_t length = png_get_uint_32(reinterpret_cast<png_const_bytep>(bytes.data() + type - 4));
  std::string body = "tEXt" + key + std::string(1, '\0') + text;
  png_byte head[4], crc[4];
  png_save_uint_32(head, static_cast<png_uint_32>(body.size() - 4));
  png_save_uint_32(crc, static_cast<png_uint_32>(
                            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return bytes.substr(0, type - 4) + std::string(reinterpret_cast<char*>(head), 4) + body +
         std::string(reinterpret_cast<char*>(crc), 4) + bytes.substr(type + 4 + length + 4);
}

PngTextResult ReadWith(PngTextResult (*read)(FILE*), const std::string& bytes) {
  WriteFile("read.png", bytes);
  FILE* in = fopen("read.png", "rb");
  const PngTextResult result = read(in);
  fclose(in);
  return result;
}

TEST_F(PngPictureTest, ReadingTheTextsAlonePassesOverThePixelsAndGivesWhatAWholeReadGives) {
  for (int32_t smoothing : {0, 2}) {  // palette indices, RGB
    const std::string bytes = Write(Text(smoothing), BuiltinPalette());
    const PngTextResult whole = ReadWith(ReadPicturePng, bytes);
    const PngTextResult texts = ReadWith(ReadPicturePngTexts, bytes);
    ASSERT_TRUE(whole.ok && texts.ok) << whole.problem << texts.problem;
    EXPECT_EQ(texts.text, whole.text);  // the Score after the pixels included
    EXPECT_EQ(texts.text.back().first, kScoreKey);
    EXPECT_EQ(std::make_pair(texts.width, texts.height), std::make_pair(whole.width, whole.height));
  }
  const std::string good = Write(Text(0), BuiltinPalette());
  const std::vector<TextChunk> goodTexts = ReadWith(ReadPicturePngTexts, good).text;
  std::string badPixels = good;
  badPixels[good.find("IDAT") + 10] ^= 0x55;
  // A header claiming 32768 x 32768 pixels over the same few bytes of them.
  std::string claims = WithText(good, "Size", "32768,32768");
  const size_t ihdr = claims.find("IHDR");
  png_save_uint_32(reinterpret_cast<png_bytep>(&claims[ihdr + 4]), 32768);
  png_save_uint_32(reinterpret_cast<png_bytep>(&claims[ihdr + 8]), 32768);
  png_save_uint_32(reinterpret_cast<png_bytep>(&claims[ihdr + 17]),
                   static_cast<png_uint_32>(crc32(0, reinterpret_cast<const Bytef*>(&claims[ihdr]), 17)));
  std::string noPixels = good;
  for (size_t at; (at = noPixels.find("IDAT")) != std::string::npos;)
    noPixels.erase(at - 4, 12 + png_get_uint_32(reinterpret_cast<png_const_bytep>(&noPixels[at - 4])));
  struct Case {
    const char* what;
    std::string bytes;
    const char* texts;  // the problem ReadPicturePngTexts gives; nullptr: read
    const char* whole;  // and ReadPicturePng
  };
  const Case cases[] = {
      {"not a PNG", "BM" + std::string(100, '\0'), "is not a PNG file", "is not a PNG file"},
      {"signature only", good.substr(0, 8), "is cut off", "is cut off"},
      {"cut in the pixels", good.substr(0, good.find("IDAT") + 20), "is cut off", "is cut off"},
      {"no end chunk", good.substr(0, good.size() - 12), "is cut off", "is cut off"},
      {"cut in the Score", good.substr(0, good.find("tEXtScore") + 6), "is cut off", "is cut off"},
      {"a Size text that is not its size", WithText(good, "Size", "37,24"), "is damaged: its Size text says 37,24",
       "is damaged: its Size text says 37,24"},
      {"no pixels", noPixels, "is damaged (it holds no pixels)", "is damaged"},
      // What is not read is not checked: the pixels.
      {"damaged pixels", badPixels, nullptr, "is damaged"},
      {"more pixels than the data holds", claims, nullptr, "is damaged"},
  };
  for (const Case& c : cases) {
    for (const auto& [read, problem] : {std::make_pair(ReadPicturePngTexts, c.texts),
                                        std::make_pair(ReadPicturePng, c.whole)}) {
      const PngTextResult result = ReadWith(read, c.bytes);
      if (problem == nullptr) {
        EXPECT_TRUE(result.ok) << c.what << ": " << result.problem;
        EXPECT_EQ(result.text.size(), goodTexts.size()) << c.what;
      } else {
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.problem.find(problem), std::string::npos) << c.what << " gave: " << result.problem;
      }
    }
  }
}

}  // namespace
