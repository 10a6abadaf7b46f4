#include "windowed/app/log_location.h"
#include "windowed/test_support/environment_value.h"
#include "windowed/test_support/scratch_folder_test.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

class LogLocationTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_EQ(mkdir((folder_ + "/bin").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder_ + "/home").c_str(), 0755), 0);
  }
  void TearDown() override {
    chmod((folder_ + "/bin").c_str(), 0755);
    ScratchFolderTest::TearDown();
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
};

TEST_F(LogLocationTest, BesideTheProgramWhereTheLogCanBeWritten) {
  const EnvironmentValue state("XDG_STATE_HOME", (folder_ + "/state").c_str());
  EXPECT_EQ(LogPathFor(folder_ + "/bin"), folder_ + "/bin/OmbrithLog.txt");
  // A log that is already there and can be appended to is used as it is.
  std::ofstream(folder_ + "/bin/OmbrithLog.txt") << "earlier runs\n";
  chmod((folder_ + "/bin").c_str(), 0555);
  EXPECT_EQ(LogPathFor(folder_ + "/bin"), folder_ + "/bin/OmbrithLog.txt");
  EXPECT_NE(access((folder_ + "/state").c_str(), F_OK), 0);  // nothing made elsewhere
}

TEST_F(LogLocationTest, ElseInTheUsersStateFolder) {
  // A folder that does not exist stands for one where nothing can be
  // created; a read-only one does too, except for the superuser.
  std::string unwritable[] = {folder_ + "/gone", folder_ + "/bin"};
  if (geteuid() == 0) unwritable[1] = unwritable[0];
  chmod((folder_ + "/bin").c_str(), 0555);
  const EnvironmentValue home("HOME", (folder_ + "/home").c_str());
  const struct {
    const char* name;
    std::optional<std::string> xdgStateHome;
    std::string folder;
  } cases[] = {
      {"XDG_STATE_HOME", folder_ + "/state", folder_ + "/state/drovik"},
      {"XDG_STATE_HOME missing on the way", folder_ + "/a/b", folder_ + "/a/b/drovik"},
      {"no XDG_STATE_HOME", std::nullopt, folder_ + "/home/.local/state/drovik"},
      {"an empty one", std::string(), folder_ + "/home/.local/state/drovik"},
      {"a relative one is ignored", std::string("state"), folder_ + "/home/.local/state/drovik"},
  };
  for (const std::string& program : unwritable) {
    for (const auto& c : cases) {
      const EnvironmentValue state("XDG_STATE_HOME", c.xdgStateHome ? c.xdgStateHome->c_str() : nullptr);
      EXPECT_EQ(LogPathFor(program), c.folder + "/OmbrithLog.txt") << c.name;
      EXPECT_EQ(ModeOf(c.folder), 0700u) << c.name;  // made, for the user alone
    }
  }
}

TEST_F(LogLocationTest, StateFolderThatCannotBeMadeStillNamesTheLog) {
  std::ofstream(folder_ + "/file") << "x";
  const EnvironmentValue state("XDG_STATE_HOME", (folder_ + "/file").c_str());
  EXPECT_EQ(LogPathFor(folder_ + "/gone"), folder_ + "/file/drovik/OmbrithLog.txt");
}

}  // namespace
