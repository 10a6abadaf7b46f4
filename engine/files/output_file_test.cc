/*
 * OutputFile is run against real files, links, pipes and a size limit, and the tests then look at
 * what the name holds, which error is kept and whether a part file is left behind. Names are
 * relative and the listings are compared whole, so the tests need a working folder of their own
 * that starts empty. The last test puts the engine's other writers through one shared check with
 * the same rule.
 */
#include "engine/files/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/npy_file.h"
#include "engine/files/picture_file.h"
#include "engine/finds/renderer.h"
#include "engine/finds/test_support.h"
#include "engine/picture/output_kind.h"

namespace {

class OutputFileTest : public EngineTest {
 protected:
  /// The folder's names, sorted: the files written and any part left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename());
    // A directory iterator gives its entries in no set order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Writes past stdio, so the bytes are in the part file as soon as this returns; a short write
// counts as a failure.
bool WriteBytes(OutputFile& file, const std::string& bytes) {
  return write(file.descriptor(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

/// An OutputFile of path holding bytes: whether Finish gave it the name.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  // When a step fails, the later ones are skipped and the destructor abandons the part file.
  OutputFile file(path);
  return file.ok() && WriteBytes(file, bytes) && file.Finish();
}

// Does not follow a link, and gives 0 for a missing name. The file type bits are included, so
// callers mask with 07777 to compare permissions.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST_F(OutputFileTest, TheNameHoldsTheOldFileUntilTheNewOneIsWhole) {
  WriteFile("pic.bmp", "the old picture");
  OutputFile file("pic.bmp");
  ASSERT_TRUE(file.ok());
  EXPECT_FALSE(file.inPlace());
  EXPECT_EQ(file.writing(), "pic.bmp.part-" + std::to_string(getpid()));
  ASSERT_TRUE(WriteBytes(file, "the new"));
  EXPECT_EQ(ReadFile("pic.bmp"), "the old picture") << "a reader meanwhile sees the old file whole";
  ASSERT_TRUE(file.Finish());
  EXPECT_EQ(ReadFile("pic.bmp"), "the new");
  EXPECT_EQ(Names(), std::vector<std::string>{"pic.bmp"});
}

TEST_F(OutputFileTest, AFailedOrAbandonedWriteLeavesTheOldFileAndNoPart) {
  WriteFile("pic.bmp", "the old picture");
  {
    OutputFile failed("pic.bmp");
    ASSERT_TRUE(WriteBytes(failed, "half a pic"));
    // With an error already noted, Finish skips the sync and the rename and removes the part file.
    failed.Fail(ENOSPC);
    EXPECT_FALSE(failed.Finish());
    EXPECT_EQ(failed.error(), ENOSPC);
  }
  {
    OutputFile dropped("pic.bmp");
    ASSERT_TRUE(WriteBytes(dropped, "a picture not kept"));
    EXPECT_TRUE(dropped.Abandon());
  }
  { OutputFile forgotten("pic.bmp"); }  // the destructor abandons it
  EXPECT_EQ(ReadFile("pic.bmp"), "the old picture");
  EXPECT_EQ(Names(), std::vector<std::string>{"pic.bmp"});
}

TEST_F(OutputFileTest, AFullDiskLeavesTheOldFile) {
  WriteFile("pic.bmp", "the old picture");
  // Files may not grow past 16 bytes for a while, as on a disk that fills up;
  // a write past the limit fails instead of ending the program.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  void (*const handler)(int) = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; keeping the hard one lets an unprivileged process raise it
  // again afterwards.
  const rlimit small{16, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool finished = true;
  int error = 0;
  {
    OutputFile file("pic.bmp");
    // These 35 bytes normally wait in the stream's buffer, so the limit of 16 is met when Finish
    // flushes, and errno from there becomes the error.
    fputs("a new picture longer than the limit", file.stream());
    finished = file.Finish();
    error = file.error();
  }
  // The limit holds for the whole process, so it is lifted before any check can print or return.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, handler);
  EXPECT_FALSE(finished);
  EXPECT_EQ(error, EFBIG) << "the stream's own reason: " << WriteErrorText(error);
  EXPECT_EQ(ReadFile("pic.bmp"), "the old picture");
  EXPECT_EQ(Names(), std::vector<std::string>{"pic.bmp"});
}

TEST_F(OutputFileTest, TwoWritersOfOneNameLeaveTheLastWholeOne) {
  // Both share one process number: the first takes "pic.bmp.part-PID", and the second finds that
  // name taken and moves on to "pic.bmp.part-PID-2".
  OutputFile first("pic.bmp"), second("pic.bmp");
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_NE(first.writing(), second.writing());
  ASSERT_TRUE(WriteBytes(first, "first header "));
  ASSERT_TRUE(WriteBytes(second, "second header "));
  ASSERT_TRUE(WriteBytes(first, "first rows"));
  ASSERT_TRUE(WriteBytes(second, "second rows"));
  ASSERT_TRUE(second.Finish());
  EXPECT_EQ(ReadFile("pic.bmp"), "second header second rows");
  // The first writer finishes last, so its bytes replace the second's, whatever the order of
  // opening.
  ASSERT_TRUE(first.Finish());
  EXPECT_EQ(ReadFile("pic.bmp"), "first header first rows");
  EXPECT_EQ(Names(), std::vector<std::string>{"pic.bmp"});
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUmasks) {
  WriteFile("kept", "old");
  ASSERT_EQ(chmod("kept", 0640), 0);
  ASSERT_TRUE(WriteWhole("kept", "new"));
  EXPECT_EQ(ModeOf("kept") & 07777, 0640u);
  // A new file is created with 0666, and 0666 without the bits of 077 is 0600. The umask belongs
  // to the process, so it is restored before the assertion that may leave the test.
  const mode_t previous = umask(077);
  const bool written = WriteWhole("new", "new");
  umask(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(ModeOf("new") & 07777, 0600u);
}

TEST_F(OutputFileTest, ASignalRemovesTheUnfinishedPartAndNotTheName) {
  WriteFile("pic.bmp", "the old picture");
  OutputFile file("pic.bmp");
  ASSERT_TRUE(WriteBytes(file, "cut short"));
  // Called directly, without a signal, so the test lives on: the part file is unlinked while its
  // descriptor stays open in file.
  RemoveUnfinishedFiles();
  EXPECT_EQ(Names(), std::vector<std::string>{"pic.bmp"});
  EXPECT_EQ(ReadFile("pic.bmp"), "the old picture");
  EXPECT_FALSE(file.Finish()) << "the part is gone: nothing to rename";
  EXPECT_EQ(ReadFile("pic.bmp"), "the old picture");
}

TEST_F(OutputFileTest, ALongNameGetsAPartNameThatFitsItsFolder) {
  // The longest name an entry may have leaves no room for a suffix, so the base is cut: with
  // process number 1234, ".part-1234" takes 10 characters and NAME_MAX - 10 of the x remain. The
  // final name is still the full one.
  const std::string name(NAME_MAX, 'x');
  ASSERT_TRUE(WriteWhole(name, "bytes"));
  EXPECT_EQ(ReadFile(name), "bytes");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(OutputFileTest, WhatCannotBeWrittenSaysWhy) {
  ASSERT_EQ(mkdir("folder", 0700), 0);
  // A link to itself: following it never reaches a file, so the count of links runs out and gives
  // ELOOP.
  ASSERT_EQ(symlink("loop", "loop"), 0);
  const struct {
    const char* path;
    int error;
  } cases[] = {
      {"folder", EISDIR}, {"folder/", EISDIR}, {"missing/pic.bmp", ENOENT}, {"loop", ELOOP}, {"", ENOENT},
  };
  for (const auto& c : cases) {
    OutputFile file(c.path);
    EXPECT_FALSE(file.ok()) << c.path;
    EXPECT_EQ(file.error(), c.error) << c.path << ": " << WriteErrorText(file.error());
    // Finish on a file that never opened only returns false; the first error stays.
    EXPECT_FALSE(file.Finish()) << c.path;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "loop"}));
  EXPECT_EQ(WriteErrorText(kNotRegular), "Not a regular file");
}

TEST_F(OutputFileTest, APlaceThatCannotHoldAFileIsSeenBeforeAnyWork) {
  ASSERT_EQ(mkdir("folder", 0700), 0);
  WriteFile("plain", "");
  // The link itself lies in a good folder, but its target does not, and the target's folder is the
  // one that counts.
  ASSERT_EQ(symlink("missing/x.npy", "dangling"), 0);
  const struct {
    const char* path;
    const char* problem;
  } cases[] = {
      {"v.npy", ""},
      {"folder/v.npy", ""},
      {"/dev/null", ""},
      {"folder", "is a folder"},
      {"folder/", "is a folder"},
      {"missing/v.npy", "the folder missing/ does not exist"},
      {"dangling", "the folder missing/ does not exist"},
      {"plain/v.npy", "plain/ is not a folder"},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputPlaceProblem(c.path), c.problem) << c.path;
}

TEST_F(OutputFileTest, APipeWithAReaderGetsTheBytesInPlace) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // The reader must be there first, as OutputFile opens a pipe without waiting and fails when
  // nobody reads. O_NONBLOCK lets this open return before there is a writer.
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(WriteWhole("pipe", "through the pipe"));
  char text[32] = {};
  EXPECT_EQ(read(reader, text, sizeof text), 16);
  EXPECT_STREQ(text, "through the pipe");
  close(reader);
  // Still a pipe, so nothing was renamed over it.
  EXPECT_TRUE(S_ISFIFO(ModeOf("pipe")));
}

// Every writer of the engine, each by the same rule.
TEST_F(OutputFileTest, NoWriterReplacesWhatIsNotARegularFile) {
  const auto render = [this](OutputKind kind) {
    return [this, kind](const std::string& path) {
      // A copy, so that the size and kind set here do not carry over into the fixture's settings.
      EngineSettings s = settings;
      s.width = 8;
      s.height = 6;
      s.screenLevel = 0;
      s.output = kind;
      s.outputName = path;
      return RenderPicture(s, CoefficientSet{}, front.Messages(s)).written;
    };
  };
  const auto values = [this](const std::string& path) {
    const MessageSink messages = Messages();
    NpyFile npy(path, 2, 3, NpyWriter::Values::kCounts, messages);
    const uint8_t row[3] = {1, 2, 3};
    npy.Row(0, row);
    npy.Row(1, row);
    return npy.Finish();
  };
  const auto picture = [this](const std::string& path) {
    const MessageSink messages = Messages();
    PictureFile file(path.c_str(), messages);
    if (!file.ok()) {
      file.Finish();
      return false;
    }
    fputs("a picture", file.stream());
    return file.Finish();
  };
  struct Writer {
    std::string name;
    std::function<bool(const std::string&)> write;
  };
  std::vector<Writer> writers = {
      {"output file", [](const std::string& path) { return WriteWhole(path, "bytes"); }},
      {"picture file", picture},
      {"npy", values},
  };
  // Taken from the table of kinds, so a kind added there is tested without a change here.
  for (const OutputKindRow& kind : kOutputKinds) writers.push_back({kind.name, render(kind.kind)});
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    // The writer's name is also its folder's, so it must be unique and hold no slash, or mkdir
    // fails.
    const std::string folder = folder_ + "/" + writer.name;
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ExpectNothingReplacedThatIsNotARegularFile(folder, writer.write);
  }
}

}  // namespace
