#include "windowed/parameters/small_file.h"
#include "windowed/test_support/scratch_folder_test.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr size_t kBound = 64 * 1024;

/// A read that must not hang or fill memory runs in a child process: it is
/// killed after this long instead of holding up the suite, and the child's
/// own peak memory is what it reports.
constexpr unsigned kChildDeadlineSeconds = 60;
/// Far more than a bounded read needs, far less than reading the large file.
constexpr long kPeakGrowthLimitKb = 16 * 1024;

long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

/// Sets the peak memory back to the present amount (Linux, "5" to clear_refs).
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

struct ChildRead {
  bool ended = false;  ///< the child ended by itself before its deadline
  bool read = false;
  std::string error;
  size_t bytes = 0;
  long peakGrowthKb = -1;  ///< -1: the peak could not be measured
};

ChildRead ReadInChild(const std::string& path) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    alarm(kChildDeadlineSeconds);
    const bool measured = ResetPeak();
    const long before = PeakKb();
    const SmallFile file = ReadSmallFile(path, kBound);
    const long growth = measured ? PeakKb() - before : -1;
    std::ostringstream out;
    out << file.read << ' ' << file.text.size() << ' ' << growth << ' ' << file.error;
    const std::string text = out.str();
    if (write(channel[1], text.data(), text.size()) < 0) _exit(2);
    _exit(0);
  }
  close(channel[1]);
  std::string text;
  char chunk[256];
  ssize_t got;
  while ((got = read(channel[0], chunk, sizeof chunk)) > 0) text.append(chunk, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ChildRead result;
  result.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::istringstream in(text);
  in >> result.read >> result.bytes >> result.peakGrowthKb;
  std::getline(in >> std::ws, result.error);
  return result;
}

class SmallFileTest : public ScratchFolderTest {};

TEST_F(SmallFileTest, RegularFilesUpToTheBoundAreReadWhole) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{4097}, kBound}) {
    std::string text(size, 'x');
    if (size > 0) text[size - 1] = 'y';
    const SmallFile file = ReadSmallFile(Write("f", text), kBound);
    EXPECT_TRUE(file.read) << size;
    EXPECT_EQ(file.text, text) << size;
    EXPECT_EQ(file.error, "") << size;
  }
}

TEST_F(SmallFileTest, WhatCannotBeAFileOfTheProgramIsRefusedWithItsReason) {
  ASSERT_EQ(mkfifo((folder_ + "/pipe").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {folder_ + "/missing", "No such file or directory"},
      {folder_, "Is a directory"},
      {folder_ + "/pipe", "Not a regular file"},  // nobody writes: must not wait
      {"/dev/zero", "Not a regular file"},        // no end: must not be read
      {"/dev/null", "Not a regular file"},
      {Write("one-past", std::string(kBound + 1, 'x')), "Larger than 65536 bytes"},
      {Write("file", "x") + "/below", "Not a directory"},
  };
  for (const auto& c : cases) {
    const ChildRead result = ReadInChild(c.path);
    ASSERT_TRUE(result.ended) << c.path << ": the read hung or crashed";
    EXPECT_FALSE(result.read) << c.path;
    EXPECT_EQ(result.bytes, 0u) << c.path;
    EXPECT_EQ(result.error, c.error) << c.path;
  }
}

TEST_F(SmallFileTest, LargeFileIsRefusedWithoutBeingTakenIntoMemory) {
  // 100 MB without the disk space: a file of holes reads as zeros.
  const std::string path = folder_ + "/large";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 100 * 1024 * 1024), 0);
  close(fd);
  const ChildRead result = ReadInChild(path);
  ASSERT_TRUE(result.ended);
  EXPECT_FALSE(result.read);
  EXPECT_EQ(result.error, "Larger than 65536 bytes");
  if (result.peakGrowthKb < 0) GTEST_SKIP() << "the peak memory cannot be reset here";
  EXPECT_LT(result.peakGrowthKb, kPeakGrowthLimitKb);
}

}  // namespace
