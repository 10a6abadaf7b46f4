#include "windowed/parameters/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/finds/test_support.h"
#include "windowed/test_support/scratch_folder_test.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

/// WriteWholeFile in a child process whose files may not grow past
/// limitBytes, as on a disk that fills up; its result.
bool WriteWithFileSizeLimit(const std::string& path, const std::string& bytes, rlim_t limitBytes) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    const rlimit limit{limitBytes, limitBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(WriteWholeFile(path, bytes) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WholeFileTest : public ScratchFolderTest {
 protected:
  /// Names in the folder besides the given one: left-over temporary files.
  int OthersThan(const std::string& name) const {
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      others += entry.path().filename() != name;
    return others;
  }
};

}  // namespace

TEST_F(WholeFileTest, ANewFileGetsTheBytesAndTheModeTheUmaskGives) {
  const mode_t previous = umask(027);
  const bool written = WriteWholeFile(folder_ + "/job.kvp", "new text\n");
  umask(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadFile(folder_ + "/job.kvp"), "new text\n");
  EXPECT_EQ(ModeOf(folder_ + "/job.kvp") & 07777, 0640u);
  EXPECT_EQ(OthersThan("job.kvp"), 0);
}

TEST_F(WholeFileTest, AReplacedFileKeepsItsPermissions) {
  const std::string path = Write("job.kvp", "old text that is longer\n");
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  ASSERT_TRUE(WriteWholeFile(path, "new\n"));
  EXPECT_EQ(ReadFile(path), "new\n");
  EXPECT_EQ(ModeOf(path) & 07777, 0604u);
}

TEST_F(WholeFileTest, ALinkStaysALinkAndTheFileBehindItIsReplaced) {
  const std::string target = Write("real.kvp", "old\n");
  const std::string link = folder_ + "/link.kvp";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(WriteWholeFile(link, "new\n"));
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
  EXPECT_EQ(ReadFile(target), "new\n");
}

TEST_F(WholeFileTest, AWriteThatFailsLeavesTheOldFileAndNoTemporaryOne) {
  const std::string path = Write("job.kvp", "the old parameter set\n");
  EXPECT_FALSE(WriteWithFileSizeLimit(path, std::string(4096, 'x'), 100));
  EXPECT_EQ(ReadFile(path), "the old parameter set\n");
  EXPECT_EQ(OthersThan("job.kvp"), 0);
  EXPECT_FALSE(WriteWholeFile(folder_ + "/missing/job.kvp", "text\n"));
}

TEST_F(WholeFileTest, ADeviceIsWrittenInPlaceNotReplaced) {
  ASSERT_TRUE(WriteWholeFile("/dev/null", "text\n"));
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null"))) << "the device must stay a device";
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_FALSE(WriteWholeFile("/dev/full", "text\n"));
  EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));
}
