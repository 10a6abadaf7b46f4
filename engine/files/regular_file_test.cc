/*
 * Checks RegularFile and SameFile against real files, folders, pipes and links that the tests make
 * under relative names. The first test covers what is refused and why, the second the way of the
 * descriptor into a stream, the third the comparison of names.
 */
#include "engine/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/finds/test_support.h"

namespace {

class RegularFileTest : public EngineTest {};

TEST_F(RegularFileTest, OpensOnlyARegularFileAndNeverWaits) {
  WriteFile("plain", "text");
  ASSERT_EQ(mkdir("folder", 0700), 0);
  ASSERT_EQ(mkfifo("pipe", 0600), 0);  // nobody writes: a blocking open would wait for ever
  // stat follows links, so the link is judged as the pipe it leads to and gets the same reason.
  ASSERT_EQ(symlink("pipe", "link"), 0);
  const struct {
    const char* path;
    bool ok, notRegular, folder;
    const char* error;
  } cases[] = {
      {"plain", true, false, false, ""},
      {"missing", false, false, false, "No such file or directory"},
      {"folder", false, true, true, "Is a directory"},
      {"pipe", false, true, false, "Not a regular file"},
      {"link", false, true, false, "Not a regular file"},
      {"/dev/null", false, true, false, "Not a regular file"},
  };
  for (const auto& c : cases) {
    const RegularFile file(c.path);
    EXPECT_EQ(file.ok(), c.ok) << c.path;
    // A missing name has an error but is not notRegular: stat failed before any mode could be
    // looked at.
    EXPECT_EQ(file.notRegular(), c.notRegular) << c.path;
    EXPECT_EQ(file.folder(), c.folder) << c.path;
    EXPECT_EQ(file.error(), c.error) << c.path;
  }
}

TEST_F(RegularFileTest, AnOpenedFileReadsAsUsualThroughItsStream) {
  WriteFile("plain", "text");
  RegularFile file("plain");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(fcntl(file.descriptor(), F_GETFL) & O_NONBLOCK, 0) << "the non-blocking open is cleared";
  FILE* stream = file.ReleaseToStream();
  ASSERT_NE(stream, nullptr);
  // Without this the destructor would close a descriptor that fclose closes too.
  EXPECT_FALSE(file.ok()) << "the stream owns the descriptor now";
  char text[8] = {};
  // Eight bytes are asked for and four come; the zeros left in text end the string.
  EXPECT_EQ(fread(text, 1, sizeof text, stream), 4u);
  EXPECT_STREQ(text, "text");
  fclose(stream);
  RegularFile missing("missing");
  EXPECT_EQ(missing.ReleaseToStream(), nullptr);
}

TEST_F(RegularFileTest, SameFileSeesThroughLinksAndNames) {
  WriteFile("a", "one");
  WriteFile("b", "one");
  // A hard link shares the inode, while for a symbolic link stat reports its target's.
  ASSERT_EQ(link("a", "hard"), 0);
  ASSERT_EQ(symlink("a", "soft"), 0);
  EXPECT_TRUE(SameFile("a", "./a"));
  EXPECT_TRUE(SameFile("a", "hard"));
  EXPECT_TRUE(SameFile("soft", "a"));
  EXPECT_FALSE(SameFile("a", "b")) << "the same bytes are not the same file";
  EXPECT_FALSE(SameFile("a", "missing"));
  EXPECT_FALSE(SameFile("a", ""));
  EXPECT_FALSE(SameFile("", ""));
}

}  // namespace
