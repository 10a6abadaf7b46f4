/*
 * Tests the keyframe format in both directions and its refusals. Hand-written text is parsed and
 * checked value by value, and keyframes with awkward doubles are written and read back bit for
 * bit. A table pairs faulty texts with the full message each must give, and real files in a
 * temporary folder cover the bounded read. The expected messages are literal, so a change of
 * wording or of a limit in the parser has to be made here too.
 */
#include "engine/video/keyframes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/map/letter_code.h"
#include "engine/picture/picture_text.h"

namespace {

// Compares bytes because == would let a lost minus sign on zero pass.
bool SameBits(const Keyframe& a, const Keyframe& b) {
  return memcmp(&a.seconds, &b.seconds, sizeof a.seconds) == 0 && memcmp(a.set.a, b.set.a, sizeof a.set.a) == 0 &&
         memcmp(&a.view, &b.view, sizeof a.view) == 0;
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Coefficients that need many digits: thirds shifted by multiples of 1e-13, which a writer with
// too few decimals would change.
CoefficientSet OffGrid() {
  CoefficientSet set;
  for (int i = 0; i < 12; ++i) set.a[i] = (i - 5) / 3.0 + 1e-13 * i;
  set.a[3] = 5e-324;  // the least subnormal
  // Equal to 0.0 under ==, so only the bitwise comparison notices if the sign is lost in the text.
  set.a[7] = -0.0;
  return set;
}

TEST(Keyframes, TheFormatsOwnExampleReadsWithCommentsBlankLinesAndTabs) {
  // Covers in one text a tab and repeated spaces between fields, a comment after the fields, an
  // empty line, a line of blanks only and a \r\n ending.
  const std::string text =
      "# ombrith keyframes\n"
      "\n"
      "0\tPTIIXRELJCXO   -1.5,2.5,1,-2   # the start\n"
      "   \n"
      "4 0.1,-0.2,0.30000000000000004,1,0,-0.5,0.7,0.1,-1.1,0,0.2,-0.9 -1.2,2.1,0.9,-1.7\r\n";
  const auto [keyframes, error] = ParseKeyframes(text, "path.txt");
  ASSERT_EQ(error, "");
  ASSERT_EQ(keyframes.size(), 2u);
  EXPECT_EQ(ExactLetters(keyframes[0].set), "PTIIXRELJCXO");
  EXPECT_EQ(keyframes[0].view, (ViewBounds{-1.5, 2.5, 1, -2}));
  EXPECT_EQ(keyframes[1].seconds, 4);
  // The text holds 0.30000000000000004, not 0.3, and must parse to the exact double that
  // CoefficientOf computes.
  EXPECT_EQ(keyframes[1].set.a[2], CoefficientOf(3));
  EXPECT_EQ(keyframes[1].set.a[11], -0.9);
  EXPECT_EQ(keyframes[1].view, (ViewBounds{-1.2, 2.1, 0.9, -1.7}));
}

TEST(Keyframes, WrittenTextReadsBackToTheSameDoublesAndNamesCodesByLetters) {
  // Values chosen to break a lossy writer: 0.1 + 0.2 is not the double 0.3, the view edges span
  // 1e-17 to 1e300 in size, and 1 + 2e-16 rounds to the next double after 1. If that last one were
  // written as 1, right would equal left and the parser would refuse the view.
  const std::vector<Keyframe> keyframes = {
      {0, DecodeLetters("UIESNULXLARA", 12), {-1.5, 2.5, 1, -2}},
      {0.1 + 0.2, OffGrid(), {-1.0 / 3, 1e-17, 2.0 / 7, -1e300}},
      {1234.5678901234567, DecodeLetters("AAAAAAYYYYYY", 12), {1, 1 + 2e-16, 3, 2}},
  };
  const std::string text = KeyframesText(keyframes);
  EXPECT_NE(text.find("UIESNULXLARA"), std::string::npos) << text;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("# ", 0), 0u) << "begins with a comment";
  const auto [read, error] = ParseKeyframes(text, "written");
  ASSERT_EQ(error, "") << text;
  ASSERT_EQ(read.size(), keyframes.size());
  for (size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(SameBits(read[i], keyframes[i])) << "keyframe " << i;
}

TEST(Keyframes, EachErrorIsOneLineNamingTheFileAndLine) {
  const std::string code = "PTIIXRELJCXO", view = "-1.5,2.5,1,-2";
  const std::string first = "0 " + code + " " + view + "\n";
  const struct {
    std::string text, error;
  } cases[] = {
      {"", "f.txt: needs at least two keyframes, has 0"},
      {"# nothing\n" + first, "f.txt: needs at least two keyframes, has 1"},
      {first + "1 " + code + "\n", "f.txt:2: needs three fields, seconds, map and view, not 2"},
      {first + "1 " + code + " " + view + " 7\n", "f.txt:2: needs three fields, seconds, map and view, not 4"},
      {"1 " + code + " " + view + "\n", "f.txt:1: the first keyframe is at 0 seconds, not \"1\""},
      {first + "\n0 " + code + " " + view + "\n",
       "f.txt:3: seconds \"0\" is not after the keyframe before it (0)"},
      {first + "2 " + code + " " + view + "\n1 " + code + " " + view + "\n",
       "f.txt:3: seconds \"1\" is not after the keyframe before it (2)"},
      {first + "x " + code + " " + view + "\n", "f.txt:2: seconds \"x\" is not a decimal number from 0 to 1000000"},
      {first + "-1 " + code + " " + view + "\n",
       "f.txt:2: seconds \"-1\" is not a decimal number from 0 to 1000000"},
      {first + "inf " + code + " " + view + "\n",
       "f.txt:2: seconds \"inf\" is not a decimal number from 0 to 1000000"},
      {first + "1 PTIIXRELJCXZ " + view + "\n",
       "f.txt:2: map \"PTIIXRELJCXZ\" is neither twelve letters A to Y nor twelve numbers a0,...,a11"},
      {first + "1 1,2,3,4,5,6,7,8,9,10,11 " + view + "\n",
       "f.txt:2: map \"1,2,3,4,5,6,7,8,9,10,11\" is neither twelve letters A to Y nor twelve numbers a0,...,a11"},
      {first + "1 1,2,3,4,5,6,7,8,9,10,11,nan " + view + "\n",
       "f.txt:2: map \"1,2,3,4,5,6,7,8,9,10,11,nan\" is neither twelve letters A to Y nor twelve numbers "
       "a0,...,a11"},
      {first + "1 " + code + " -1.5,2.5,1\n", "f.txt:2: view \"-1.5,2.5,1\" is not four numbers l,r,t,b"},
      {first + "1 " + code + " -1.5,2.5,1,-2,3\n", "f.txt:2: view \"-1.5,2.5,1,-2,3\" is not four numbers l,r,t,b"},
      {first + "1 " + code + " 2.5,-1.5,1,-2\n",
       "f.txt:2: view \"2.5,-1.5,1,-2\" needs right above left and top above bottom"},
      {first + "1 " + code + " -1.5,2.5,-2,1\n",
       "f.txt:2: view \"-1.5,2.5,-2,1\" needs right above left and top above bottom"},
      {first + "1 " + code + " " + view + " #" + std::string(4096, 'x') + "\n",
       "f.txt:2: is longer than 4096 bytes"},
      // A control character is shown escaped, and a long field cut short.
      {first + "1 " + std::string(200, '\x01') + " " + view + "\n",
       "f.txt:2: map \"" + Repeated("\\x01", 60) + "...\" is neither twelve letters A to Y nor twelve numbers "
       "a0,...,a11"},
  };
  // Each message must match in full, come with no keyframes and hold no newline, even when the
  // faulty field contains control characters.
  for (const auto& c : cases) {
    const auto [keyframes, error] = ParseKeyframes(c.text, "f.txt");
    // Only the start of the text is printed on failure, as one case carries a comment of over 4096
    // bytes.
    EXPECT_EQ(error, c.error) << c.text.substr(0, 200);
    EXPECT_TRUE(keyframes.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Keyframes, ATooLargeFileAndOneThatIsNoFileAreRefused) {
  // The process number in the name keeps test runs going on at the same time out of each other's
  // folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("keyframes-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string big = (folder / "big.txt").string();
  FILE* out = fopen(big.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  // Repeating this line repeats time 0, which the parser would refuse at the third line. The
  // message about size expected below therefore also shows that the size is checked before any
  // line is read.
  const std::string line = "0 MMMMMMMMMMMM 0,1,1,0\n# " + std::string(1000, 'c') + "\n";
  std::string text;
  while (text.size() <= kMostKeyframeFileBytes) text += line;
  fwrite(text.data(), 1, text.size(), out);
  fclose(out);
  EXPECT_EQ(ReadKeyframesFile(big).second, big + ": is larger than 1048576 bytes");
  // A folder is not a regular file. Only the beginning of the message is compared, which leaves
  // the reason in the brackets open.
  EXPECT_EQ(ReadKeyframesFile(folder.string()).second.rfind(folder.string() + ": cannot be read (", 0), 0u);
  // Here the reason is compared too, in the system's own words for a missing file.
  EXPECT_EQ(ReadKeyframesFile((folder / "none.txt").string()).second,
            (folder / "none.txt").string() + ": cannot be read (No such file or directory)");
  std::filesystem::remove_all(folder);
}

}  // namespace
