/*
 * Checks that a picture's text chunks and command line lead back to the same map, view and
 * options, and that damaged texts are refused or passed over with the right message. The chunk
 * tests start from one sample picture, write its chunks, swap or drop one of them and parse the
 * result, so a failure points at a single text. Values are compared exactly, in places byte by
 * byte, because a coefficient or bound that is off by one bit is a different picture. The command
 * line is also run through a real shell to see how its quoting splits.
 */
#include "engine/picture/picture_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/colour/colour_test_support.h"
#include "engine/files/whole_number.h"
#include "engine/map/letter_code.h"
#include "engine/map/lyapunov.h"

namespace {

/// A set with every value a code can hold, -1.2 to 1.2, in turn.
CoefficientSet SetOfLetters(const char* letters) { return DecodeLetters(letters, strlen(letters)); }

TEST(ExactLetters, NameTheVerySameDoublesWhereTheLetterCodeCannot) {
  // The codes cover the letters A to Y, and the third repeats the pair F and G, where the letter
  // code of the names gives other letters back.
  for (const char* letters : {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YFGFGFGFGFGF", "MMMMMMMMMMMM"}) {
    const CoefficientSet set = SetOfLetters(letters);
    const std::optional<std::string> exact = ExactLetters(set);
    ASSERT_TRUE(exact) << letters;
    EXPECT_EQ(*exact, letters);
    const CoefficientSet back = SetOfLetters(exact->c_str());
    // Comparing bytes is stricter than ==, which holds 0.0 and -0.0 for equal.
    EXPECT_EQ(memcmp(back.a, set.a, sizeof set.a), 0) << letters;
  }
  // The letter code of the names writes -0.7 as E and -0.6 as F.
  EXPECT_STREQ(EncodeLetters(SetOfLetters("FGFGFGFGFGFG")).text, "EFEFEFEFEFEF.");
}

TEST(ExactLetters, NoneForValuesNoLetterFromAToYGives) {
  CoefficientSet set;
  // 3.5 tenths lies halfway between two letters.
  set.a[4] = 0.35;
  EXPECT_FALSE(ExactLetters(set));
  EXPECT_FALSE(ExactLetters(SetOfLetters("ZMMMMMMMMMMM")));  // 1.3
  EXPECT_FALSE(ExactLetters(SetOfLetters("MMMMM0MMMMMM")));  // -2.9
  set = CoefficientSet{};
  // Doubles near 0.3 are about 5.6e-17 apart, so adding 1e-16 moves two steps on. The value must
  // be refused: a letter stands for one exact double, not for the nearest.
  set.a[0] = 0.30000000000000004 + 1e-16;  // near k = 3, not it
  EXPECT_FALSE(ExactLetters(set));
}

// Fills most optional fields with awkward values. Colouring and coefficientsText keep their
// defaults, so no chunk is written for either.
PictureText Sample() {
  PictureText text;
  text.set = SetOfLetters("FGAYMCWKRTLH");
  // 0.1 + 0.2 and 1/3 need all 17 digits to read back, and -1e-300 needs an exponent. A format
  // with fewer digits would fail the exact comparisons.
  text.frame = PictureFrame{0.1 + 0.2, 1.0 / 3.0, -1e-300, -2.5, 7680, 4320};
  text.colormapPath = "maps/it's here.map";
  // The largest seed a 32-bit number holds, right at the parser's upper limit.
  text.seed = 4294967295u;
  text.smoothing = 3;
  text.software = "ombrith 9.9";
  CycleColours colours{};
  // The colours vary with the index, so entries written or read out of order would show up in the
  // comparison.
  for (int i = 0; i < kColourCycle; ++i)
    colours[i] = RgbOfHex(0x0A0B0Cu * static_cast<uint32_t>(i) ^ 0xF00000u);
  text.palette = colours;
  return text;
}

/// The chunks of Sample() with key's left out, and value given for it when
/// not null.
std::vector<TextChunk> SampleWith(const char* key, const char* value) {
  // The original chunk has to go before the new one is added: the parser takes the first chunk of
  // a key, so a replacement placed after it would be ignored. The new chunk lands at the end,
  // which is fine as lookup is by key.
  std::vector<TextChunk> chunks;
  for (TextChunk& chunk : PictureChunks(Sample())) {
    if (chunk.first != key) chunks.push_back(std::move(chunk));
  }
  if (value != nullptr) chunks.emplace_back(key, value);
  return chunks;
}

TEST(PictureChunks, ReadBackToTheSameMapViewAndSizeBitForBit) {
  const PictureText text = Sample();
  const PictureTextResult back = ParsePictureChunks(PictureChunks(text));
  ASSERT_TRUE(back.text) << back.problem;
  EXPECT_EQ(memcmp(back.text->set.a, text.set.a, sizeof text.set.a), 0);
  // EXPECT_EQ on doubles asks for equality; EXPECT_DOUBLE_EQ would let a difference of a few last
  // places through.
  EXPECT_EQ(back.text->frame.left, text.frame.left);
  EXPECT_EQ(back.text->frame.right, text.frame.right);
  EXPECT_EQ(back.text->frame.top, text.frame.top);
  EXPECT_EQ(back.text->frame.bottom, text.frame.bottom);
  EXPECT_EQ(back.text->frame.width, 7680);
  EXPECT_EQ(back.text->frame.height, 4320);
  EXPECT_EQ(back.text->colormapPath, text.colormapPath);
  EXPECT_EQ(back.text->seed, text.seed);
  EXPECT_EQ(back.text->software, "ombrith 9.9");
  EXPECT_EQ(back.text->palette, text.palette);
  EXPECT_EQ(back.text->smoothing, 3);
  ASSERT_TRUE(back.text->lyapunov);
  EXPECT_EQ(*back.text->lyapunov, LyapunovExponent(text.set)) << "the shortest decimal reads back exactly";
  // Text that the writer makes itself must not cause a warning in the reader.
  EXPECT_TRUE(back.warnings.empty());
}

TEST(PictureChunks, LyapunovIsTheSetsExponentOrNanWhereItHasNone) {
  PictureText text = Sample();
  text.lyapunov = 99.0;  // what a picture was read with is not written again
  const std::vector<TextChunk> chunks = PictureChunks(text);
  const std::string* written = nullptr;
  for (const TextChunk& chunk : chunks)
    if (chunk.first == "Lyapunov") written = &chunk.second;
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(*written, ShortestDecimalText(LyapunovExponent(text.set)));
  // Every Jacobian of the zero map is zero: the exponent is -inf, written so
  // and read back.
  text.set = SetOfLetters("MMMMMMMMMMMM");
  const PictureTextResult back = ParsePictureChunks(PictureChunks(text));
  ASSERT_TRUE(back.text && back.text->lyapunov);
  EXPECT_EQ(*back.text->lyapunov, -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(back.warnings.empty());
  EXPECT_EQ(LyapunovText(-std::numeric_limits<double>::infinity()), "-inf");
  // Where it is not defined (no steps), "nan", read back as NaN.
  EXPECT_EQ(LyapunovText(std::numeric_limits<double>::quiet_NaN()), "nan");
  const PictureTextResult undefined = ParsePictureChunks(SampleWith("Lyapunov", "nan"));
  // Two things are checked apart: that a value was read at all, and below that it is a NaN, which
  // no equality test could show.
  ASSERT_TRUE(undefined.text && undefined.text->lyapunov);
  EXPECT_TRUE(std::isnan(*undefined.text->lyapunov));
  // An older picture has no Lyapunov text, and reads without one.
  const PictureTextResult older = ParsePictureChunks(SampleWith("Lyapunov", nullptr));
  ASSERT_TRUE(older.text);
  EXPECT_FALSE(older.text->lyapunov);
  EXPECT_TRUE(older.warnings.empty());
}

TEST(PictureChunks, AViewThatIsNotFiniteReadsBackAsTheOptionGaveIt) {
  // /Binf,5,5,-5 renders a picture (of one colour); its file must load.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  PictureText text = Sample();
  // Left and right are infinite and in reverse order, so a reader that sorted or limited the
  // bounds would fail here.
  text.frame.left = kInf;
  text.frame.right = -kInf;
  text.frame.top = std::numeric_limits<double>::quiet_NaN();
  // The sign of a NaN has to survive as well. signbit is the way to see it, as comparisons with a
  // NaN are false.
  text.frame.bottom = -std::numeric_limits<double>::quiet_NaN();
  const PictureTextResult back = ParsePictureChunks(PictureChunks(text));
  ASSERT_TRUE(back.text) << back.problem;
  EXPECT_EQ(back.text->frame.left, kInf);
  EXPECT_EQ(back.text->frame.right, -kInf);
  EXPECT_TRUE(std::isnan(back.text->frame.top) && !std::signbit(back.text->frame.top));
  EXPECT_TRUE(std::isnan(back.text->frame.bottom) && std::signbit(back.text->frame.bottom));
}

TEST(PaletteText, IsOneLowercaseGroupAColourEntryZeroFirst) {
  CycleColours colours{};
  colours[0] = RgbOfHex(0xABCDEFu);
  colours[1] = RgbOfHex(0x000001u);
  colours[119] = RgbOfHex(0xFFFFFFu);
  const std::string text = PaletteText(colours);
  // 120 groups of six digits with 119 spaces between them: 839 characters.
  EXPECT_EQ(text.size(), 120u * 7 - 1);
  EXPECT_EQ(text.substr(0, 21), "abcdef 000001 000000 ");
  // The last seven characters are a separator and entry 119, so nothing follows the last group.
  EXPECT_EQ(text.substr(text.size() - 7), " ffffff");
  EXPECT_EQ(ParsePaletteText(text), colours);
}

TEST(ParsePaletteText, TakesOnly120GroupsOfSixHexDigits) {
  const std::string good = PaletteText(Sample().palette.value());
  struct Case {
    const char* what;
    std::string text;
    bool reads;
  };
  std::string upper = good;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // The rows aim at different checks. The empty text, 119 or 121 colours, the space at the end and
  // the missing digit fail on length alone. The rest keep the length of 839 and must be caught by
  // the digit or separator checks: "run together" puts a 0 where the first space belongs, and the
  // zero byte is built with a count so that it does not end the string.
  const Case cases[] = {
      {"as written", good, true},
      {"in capitals", upper, true},
      {"empty", "", false},
      {"119 colours", good.substr(7), false},
      {"121 colours", good + " 000000", false},
      {"a space at the end", good + " ", false},
      {"a digit short", good.substr(1), false},
      {"not hex", "g" + good.substr(1), false},
      {"a sign", "+" + good.substr(1), false},
      {"a comma between", good.substr(0, 6) + "," + good.substr(7), false},
      {"two groups run together", good.substr(0, 6) + "0" + good.substr(7), false},
      {"a zero byte", std::string(1, '\0') + good.substr(1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePaletteText(c.text).has_value(), c.reads) << c.what;
}

TEST(ParsePictureChunks, PassesOverWhatTheMapCanBeRenderedWithout) {
  struct Case {
    const char* key;
    const char* value;
    const char* warning;
  };
  // Values just outside a range stand beside plain nonsense: 4294967296 is one above the largest
  // seed, and 0 and 9 enclose the smoothing range. The "\xC2\x9B" literal is split before "1m"
  // because a hex escape would otherwise take in the 1 as another digit. A row may give just the
  // start of its warning, as it is searched for within the message.
  const Case cases[] = {
      {"Seed", "x", "Seed text \"x\" is not a number from 0 to 4294967295: passed over"},
      {"Seed", "4294967296", "Seed text \"4294967296\" is not a number"},
      {"Seed", "-1", "Seed text \"-1\" is not a number"},
      {"Smoothing", "9", "Smoothing text \"9\" is not a number from 1 to 8"},
      {"Smoothing", "0", "Smoothing text \"0\" is not a number from 1 to 8"},
      {"Smoothing", "two", "Smoothing text \"two\""},
      {"Palette", "ff0000", "Palette text \"ff0000\" is not 120 colours rrggbb"},
      {"Lyapunov", "fast", "Lyapunov text \"fast\" is not a number: passed over"},
      {"Lyapunov", "inf", "Lyapunov text \"inf\" is not a number"},
      {"Lyapunov", " 0.5", "Lyapunov text \" 0.5\" is not a number"},
      // What a file holds reaches a terminal or a log only escaped.
      {"Lyapunov", "\x1B[2J0.5\t1\n", "Lyapunov text \"\\x1b[2J0.5\\t1\\n\" is not a number"},
      {"Seed", "\xC2\x9B" "1m", "Seed text \"\\u009b1m\" is not a number"},
      {"Score", "100.01", "Score text \"100.01\" is not a number from 0 to 100"},
      {"Score", "-1", "Score text \"-1\" is not a number"},
      {"Score", "nan", "Score text \"nan\" is not a number"},
      {"Colouring", "swirl 1 0",
       "Colouring text \"swirl 1 0\" is not a mode (cycle, smooth or histogram), a speed above 0 and an offset: "
       "passed over"},
  };
  for (const Case& c : cases) {
    const PictureTextResult result = ParsePictureChunks(SampleWith(c.key, c.value));
    ASSERT_TRUE(result.text) << c.key << "=" << c.value << ": " << result.problem;
    // Exactly one warning: the bad text is reported once and the sample's other chunks raise none.
    ASSERT_EQ(result.warnings.size(), 1u) << c.key << "=" << c.value;
    EXPECT_NE(result.warnings[0].find(c.warning), std::string::npos) << result.warnings[0];
    // What is passed over is as if it were not there; the rest is read.
    const PictureTextResult without = ParsePictureChunks(SampleWith(c.key, nullptr));
    ASSERT_TRUE(without.text);
    EXPECT_EQ(result.text->seed, without.text->seed);
    EXPECT_EQ(result.text->smoothing, without.text->smoothing);
    EXPECT_EQ(result.text->palette, without.text->palette);
    EXPECT_EQ(result.text->lyapunov, without.text->lyapunov);
    EXPECT_EQ(result.text->score, without.text->score);
    // A value from a required text shows that reading went on in spite of the bad optional one.
    EXPECT_EQ(result.text->frame.width, 7680);
  }
  // The score is written after the pixels, so a picture's texts end with it.
  const PictureTextResult scored = ParsePictureChunks(SampleWith("Score", "62.35"));
  // Exact equality holds because the parser and the compiler both take 62.35 to the nearest
  // double.
  EXPECT_EQ(scored.text->score, 62.35);
  EXPECT_TRUE(scored.warnings.empty());
  EXPECT_FALSE(ParsePictureChunks(SampleWith("Score", nullptr)).text->score) << "an older picture has none";
  const PictureTextResult noPalette = ParsePictureChunks(SampleWith("Palette", nullptr));
  EXPECT_FALSE(noPalette.text->palette);
  EXPECT_TRUE(noPalette.warnings.empty()) << "an older picture has none";
}

TEST(PictureChunks, LeaveOutWhatDoesNotApply) {
  PictureText text = Sample();
  std::vector<std::string> keys;
  for (const TextChunk& chunk : PictureChunks(text)) keys.push_back(chunk.first);
  // The whole list is compared, so this also fixes the order in which chunks are written.
  // Colouring is missing because the sample has the default one.
  EXPECT_EQ(keys, (std::vector<std::string>{"Map", "View", "Size", "Colormap", "Palette", "Smoothing", "Seed",
                                            "Lyapunov", "Software", "Comment"}));
  text.colormapPath.clear();
  text.seed.reset();
  text.palette.reset();
  text.smoothing = 0;
  keys.clear();
  for (const TextChunk& chunk : PictureChunks(text)) keys.push_back(chunk.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"Map", "View", "Size", "Lyapunov", "Software", "Comment"}));
  text.set.a[0] = 1.3;  // no exact letters: nothing to render it again by
  keys.clear();
  for (const TextChunk& chunk : PictureChunks(text)) keys.push_back(chunk.first);
  // Map and Comment go together, as the command needs a way to name the map. Lyapunov stays, since
  // it is computed from the coefficients and needs no letters.
  EXPECT_EQ(keys, (std::vector<std::string>{"View", "Size", "Lyapunov", "Software"}));
}

/// What sh makes of a command line: its arguments, one a line.
std::string ShellWords(const std::string& command) {
  // printf repeats its format for each argument, which puts one on each line. set -f turns off
  // file name expansion, so the result does not depend on the current directory, while $ and
  // quotes still act as usual. An argument with a line break inside would look like two.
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
  // A space, a quote, a $, a ; and a * in one path: unquoted, these would split the argument, end
  // the command or be replaced by the shell.
  text.colormapPath = "my maps/it's $HOME;*.map";
  const std::string command = RenderCommand(text);
  // rfind with position 0 can match only at the start, so this tests a prefix without searching
  // the rest.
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
  // The View row "1,2,3, 4" is there because strtod alone would skip the space, and 2147483648 is
  // one above the largest int32_t. The rows for Map cover a letter past Y, both wrong lengths and
  // lower case.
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
      {"View", "1,2,3,4x", "is not four numbers"},
      {"Size", nullptr, "has no Size text"},
      {"Size", "0,480", "Size text \"0,480\" is not a width,height of at least 1,1"},
      {"Size", "640", "is not a width,height"},
      {"Size", "-640,480", "is not a width,height"},
      {"Size", "2147483648,1", "is not a width,height"},
      {"Size", "640,480,1", "is not a width,height"},
  };
  for (const Case& c : cases) {
    const PictureTextResult result = ParsePictureChunks(SampleWith(c.key, c.value));
    // A refusal must leave no text at all, so that a caller cannot go on with a half-filled
    // picture.
    EXPECT_FALSE(result.text) << c.key << "=" << (c.value ? c.value : "(none)");
    EXPECT_NE(result.problem.find(c.problem), std::string::npos)
        << c.key << "=" << (c.value ? c.value : "(none)") << " gave: " << result.problem;
  }
}

TEST(Coefficients, AnyMapReadsBackBitForBitAndItsCommandLineNamesIt) {
  PictureText text = Sample();
  // Sevenths are not multiples of 0.1, except for the 0 at i = 6, so the set has no exact letters
  // and must travel as coefficients.
  for (int i = 0; i < 12; ++i) text.set.a[i] = (i - 6) / 7.0;
  text.set.a[2] = 0.30000000000000004;
  // The smallest double above zero in size, here negative: the shortest decimal has to keep both
  // its sign and its single bit.
  text.set.a[5] = -5e-324;
  text.set.a[9] = 1e300;
  text.coefficientsText = true;
  const std::vector<TextChunk> chunks = PictureChunks(text);
  std::string coefficients, comment;
  for (const TextChunk& chunk : chunks) {
    EXPECT_NE(chunk.first, kMapKey) << "no code for a map off the letter grid";
    if (chunk.first == kCoefficientsKey) coefficients = chunk.second;
    if (chunk.first == kCommentKey) comment = chunk.second;
  }
  EXPECT_EQ(coefficients.find(' '), std::string::npos);
  // The command must carry the very text of the Coefficients chunk, directly followed by the view.
  EXPECT_NE(comment.find(" --coefficients " + coefficients + " /B"), std::string::npos) << comment;
  const PictureTextResult back = ParsePictureChunks(chunks);
  ASSERT_TRUE(back.text) << back.problem;
  EXPECT_EQ(memcmp(back.text->set.a, text.set.a, sizeof text.set.a), 0);
  // A map with a code as well keeps both, which name the same doubles.
  text.set = SetOfLetters("ABCDEFGHIJKL");
  const PictureTextResult both = ParsePictureChunks(PictureChunks(text));
  ASSERT_TRUE(both.text) << both.problem;
  EXPECT_EQ(memcmp(both.text->set.a, text.set.a, sizeof text.set.a), 0);
  // Without coefficientsText a map off the grid has neither, as before.
  text.coefficientsText = false;
  // Half a tenth lies between M and N, so the map has no letters again, and with the flag off
  // nothing can name it.
  text.set.a[0] = 0.05;
  EXPECT_EQ(RenderCommand(text), "");
  for (const TextChunk& chunk : PictureChunks(text)) EXPECT_NE(chunk.first, kCoefficientsKey);
}

TEST(Coefficients, WhatIsWrongIsNamed) {
  const std::string twelve = "1,2,3,4,5,6,7,8,9,10,11,12";
  // The texts fail in different ways: eleven numbers, thirteen, a trailing comma, nan, inf, a
  // space after a comma, the wrong separator and nothing at all.
  for (const char* bad : {"1,2,3,4,5,6,7,8,9,10,11", "1,2,3,4,5,6,7,8,9,10,11,12,13", "1,2,3,4,5,6,7,8,9,10,11,",
                          "1,2,3,4,5,6,7,8,9,10,11,nan", "1,2,3,4,5,6,7,8,9,10,11,inf", "1, 2,3,4,5,6,7,8,9,10,11,12",
                          "1;2;3;4;5;6;7;8;9;10;11;12", ""}) {
    EXPECT_FALSE(ParseCoefficientsText(bad)) << bad;
    // Without the Map chunk the bad text is the only source of a map, so a missing map and an
    // unreadable one must give different problems.
    std::vector<TextChunk> chunks = SampleWith("Map", nullptr);
    chunks.emplace_back(kCoefficientsKey, bad);
    EXPECT_EQ(ParsePictureChunks(chunks).problem,
              "Coefficients text \"" + std::string(bad) + "\" is not twelve numbers a0,...,a11");
  }
  ASSERT_TRUE(ParseCoefficientsText(twelve));
  EXPECT_EQ(ParseCoefficientsText(twelve)->a[11], 12);
  std::vector<TextChunk> chunks = SampleWith("Map", "ABCDEFGHIJKL");
  // Both texts are valid alone. Values such as 2 and 12 are beyond the largest letter, 1.2, so the
  // set has no letters and cannot match the Map text.
  chunks.emplace_back(kCoefficientsKey, twelve);
  EXPECT_EQ(ParsePictureChunks(chunks).problem, "Map text \"ABCDEFGHIJKL\" and Coefficients text \"" + twelve +
                                                    "\" name different maps");
}

TEST(ParsePictureChunks, QuotesAtMostTheStartOfAHugeBadValue) {
  // A crafted file can carry a text of megabytes; the message stays a line,
  // whether the file is refused or the text passed over.
  const std::string huge(2 << 20, '9');
  for (const char* key : {"Map", "View", "Size", "Seed", "Smoothing", "Palette", "Lyapunov"}) {
    const PictureTextResult result = ParsePictureChunks(SampleWith(key, huge.c_str()));
    // Map, View and Size are refused and so fill problem; the other keys are passed over and leave
    // their message in warnings.
    const std::string message = result.text ? result.warnings.at(0) : result.problem;
    EXPECT_NE(message.find("\"" + std::string(60, '9') + "...\" is not"), std::string::npos)
        << key << " gave: " << message.substr(0, 200);
    // The bound leaves room for 60 quoted bytes and the fixed wording, but not for a value quoted
    // whole.
    EXPECT_LT(message.size(), 180u) << key;
  }
  // A value cut short is cut where a character starts, not within "é".
  std::string accents = "a";
  // One byte and then two-byte letters put a letter across bytes 59 and 60, so a plain cut at 60
  // would split it. The quote has to end after 59 bytes: the a and 29 whole letters.
  for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";
  const std::string cut = ParsePictureChunks(SampleWith("Seed", accents.c_str())).warnings.at(0);
  EXPECT_NE(cut.find("\"" + accents.substr(0, 59) + "...\" is not"), std::string::npos) << cut;
  // Sixty characters are quoted whole.
  EXPECT_NE(ParsePictureChunks(SampleWith("Size", std::string(60, 'x').c_str()))
                .problem.find("\"" + std::string(60, 'x') + "\" is not"),
            std::string::npos);
}

}  // namespace
