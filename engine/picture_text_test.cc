#include "engine/picture_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/letter_code.h"

namespace {

/// A set with every value a code can hold, -1.2 to 1.2, in turn.
CoefficientSet SetOfLetters(const char* letters) { return DecodeLetters(letters, strlen(letters)); }

TEST(ExactLetters, NameTheVerySameDoublesWhereTheLetterCodeCannot) {
  for (const char* letters : {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YFGFGFGFGFGF", "MMMMMMMMMMMM"}) {
    const CoefficientSet set = SetOfLetters(letters);
    const std::optional<std::string> exact = ExactLetters(set);
    ASSERT_TRUE(exact) << letters;
    EXPECT_EQ(*exact, letters);
    const CoefficientSet back = SetOfLetters(exact->c_str());
    EXPECT_EQ(memcmp(back.a, set.a, sizeof set.a), 0) << letters;
  }
  // The letter code of the names writes -0.7 as E and -0.6 as F.
  EXPECT_STREQ(EncodeLetters(SetOfLetters("FGFGFGFGFGFG")).text, "EFEFEFEFEFEF.");
}

TEST(ExactLetters, NoneForValuesNoLetterFromAToYGives) {
  CoefficientSet set;
  set.a[4] = 0.35;
  EXPECT_FALSE(ExactLetters(set));
  EXPECT_FALSE(ExactLetters(SetOfLetters("ZMMMMMMMMMMM")));  // 1.3
  EXPECT_FALSE(ExactLetters(SetOfLetters("MMMMM0MMMMMM")));  // -2.9
  set = CoefficientSet{};
  set.a[0] = 0.30000000000000004 + 1e-16;  // near k = 3, not it
  EXPECT_FALSE(ExactLetters(set));
}

PictureText Sample() {
  PictureText text;
  text.set = SetOfLetters("FGAYMCWKRTLH");
  text.frame = PictureFrame{0.1 + 0.2, 1.0 / 3.0, -1e-300, -2.5, 7680, 4320};
  text.colormapPath = "maps/it's here.map";
  text.seed = 4294967295u;
  text.smoothing = 3;
  text.software = "ombrith 9.9";
  return text;
}

TEST(PictureChunks, ReadBackToTheSameMapViewAndSizeBitForBit) {
  const PictureText text = Sample();
  const PictureTextResult back = ParsePictureChunks(PictureChunks(text));
  ASSERT_TRUE(back.text) << back.problem;
  EXPECT_EQ(memcmp(back.text->set.a, text.set.a, sizeof text.set.a), 0);
  EXPECT_EQ(back.text->frame.left, text.frame.left);
  EXPECT_EQ(back.text->frame.right, text.frame.right);
  EXPECT_EQ(back.text->frame.top, text.frame.top);
  EXPECT_EQ(back.text->frame.bottom, text.frame.bottom);
  EXPECT_EQ(back.text->frame.width, 7680);
  EXPECT_EQ(back.text->frame.height, 4320);
  EXPECT_EQ(back.text->colormapPath, text.colormapPath);
  EXPECT_EQ(back.text->seed, text.seed);
  EXPECT_EQ(back.text->software, "ombrith 9.9");
}

TEST(PictureChunks, LeaveOutWhatDoesNotApply) {
  PictureText text = Sample();
  text.colormapPath.clear();
  text.seed.reset();
  std::vector<std::string> keys;
  for (const TextChunk& chunk : PictureChunks(text)) keys.push_back(chunk.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"Map", "View", "Size", "Software", "Comment"}));
  text.set.a[0] = 1.3;  // no exact letters: nothing to render it again by
  keys.clear();
  for (const TextChunk& chunk : PictureChunks(text)) keys.push_back(chunk.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"View", "Size", "Software"}));
}

/// What sh makes of a command line: its arguments, one a line.
std::string ShellWords(const std::string& command) {
  FILE* shell = popen(("set -f; printf '%s\\n' " + command).c_str(), "r");
  std::string words;
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, shell)) > 0) words.append(buffer, n);
  pclose(shell);
  return words;
}

TEST(RenderCommand, IsOneShellLineThatGivesEveryValueBack) {
  PictureText text = Sample();
  text.colormapPath = "my maps/it's $HOME;*.map";
  const std::string command = RenderCommand(text);
  EXPECT_EQ(command.rfind("ombrith --png --aa 3 /FFGAYMCWKRTLH /B", 0), 0u) << command;
  EXPECT_EQ(ShellWords(command),
            "ombrith\n--png\n--aa\n3\n/FFGAYMCWKRTLH\n"
            "/B0.30000000000000004,0.33333333333333331,-1e-300,-2.5\n"
            "/X7680,4320\n/C\nmy maps/it's $HOME;*.map\n");
  text.colormapPath.clear();
  text.smoothing = 0;
  EXPECT_EQ(ShellWords(RenderCommand(text)).find("/C"), std::string::npos);
  EXPECT_EQ(RenderCommand(text).find("--aa"), std::string::npos);
}

TEST(ParsePictureChunks, NamesWhatIsWrong) {
  struct Case {
    const char* key;
    const char* value;  // nullptr: the chunk is left out
    const char* problem;
  };
  const Case cases[] = {
      {"Map", nullptr, "has no Map text"},
      {"Map", "ZMMMMMMMMMMM", "Map text \"ZMMMMMMMMMMM\" is not twelve letters A to Y"},
      {"Map", "MMMMMMMMMMM", "is not twelve letters"},
      {"Map", "MMMMMMMMMMMMM", "is not twelve letters"},
      {"Map", "mmmmmmmmmmmm", "is not twelve letters"},
      {"View", nullptr, "has no View text"},
      {"View", "1,2,3", "View text \"1,2,3\" is not four numbers"},
      {"View", "1,2,3,4,5", "is not four numbers"},
      {"View", "1,,3,4", "is not four numbers"},
      {"View", "1,2,3,x", "is not four numbers"},
      {"View", "1,2,3, 4", "is not four numbers"},
      {"View", "nan,2,3,4", "is not four numbers"},
      {"View", "1,2,3,inf", "is not four numbers"},
      {"Size", nullptr, "has no Size text"},
      {"Size", "0,480", "Size text \"0,480\" is not a width,height of at least 1,1"},
      {"Size", "640", "is not a width,height"},
      {"Size", "-640,480", "is not a width,height"},
      {"Size", "2147483648,1", "is not a width,height"},
      {"Size", "640,480,1", "is not a width,height"},
      {"Seed", "4294967296", "Seed text \"4294967296\" is not a number from 0 to 4294967295"},
  };
  for (const Case& c : cases) {
    std::vector<TextChunk> chunks;
    for (TextChunk& chunk : PictureChunks(Sample())) {
      if (chunk.first != c.key) chunks.push_back(std::move(chunk));
    }
    if (c.value != nullptr) chunks.emplace_back(c.key, c.value);
    const PictureTextResult result = ParsePictureChunks(chunks);
    EXPECT_FALSE(result.text) << c.key << "=" << (c.value ? c.value : "(none)");
    EXPECT_NE(result.problem.find(c.problem), std::string::npos)
        << c.key << "=" << (c.value ? c.value : "(none)") << " gave: " << result.problem;
  }
}

TEST(ParsePictureChunks, QuotesAtMostTheStartOfAHugeBadValue) {
  // A crafted file can carry a text of megabytes; the message stays a line.
  for (const char* key : {"Map", "View", "Size", "Seed"}) {
    const std::string huge(2 << 20, '9');
    std::vector<TextChunk> chunks;
    for (TextChunk& chunk : PictureChunks(Sample())) {
      if (chunk.first != key) chunks.push_back(std::move(chunk));
    }
    chunks.emplace_back(key, huge);
    const PictureTextResult result = ParsePictureChunks(chunks);
    ASSERT_FALSE(result.text) << key;
    EXPECT_NE(result.problem.find("\"" + std::string(60, '9') + "...\" is not"), std::string::npos)
        << key << " gave: " << result.problem.substr(0, 200);
    EXPECT_LT(result.problem.size(), 160u) << key;
  }
  // Sixty characters are quoted whole.
  std::vector<TextChunk> chunks;
  for (TextChunk& chunk : PictureChunks(Sample())) {
    if (chunk.first != "Size") chunks.push_back(std::move(chunk));
  }
  chunks.emplace_back("Size", std::string(60, 'x'));
  EXPECT_NE(ParsePictureChunks(chunks).problem.find("\"" + std::string(60, 'x') + "\" is not"),
            std::string::npos);
}

}  // namespace
