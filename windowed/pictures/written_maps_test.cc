// The maps this program wrote: known for a file as long as it stays as
// written, by any path to it, and only to the registry that was told.
#include "windowed/pictures/written_maps.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "windowed/test_support/scratch_folder_test.h"

namespace {

/// A map told apart from others by its view's left bound.
PictureText MapWithLeft(double left) {
  // The other fields keep their defaults, since the tests compare frame.left alone.
  PictureText text;
  text.frame.left = left;
  return text;
}

class WrittenMapsTest : public ScratchFolderTest {};

TEST_F(WrittenMapsTest, AFileKeepsItsMapWhileItStaysAsWritten) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    /// Done to the file after its map was remembered; the path to ask by.
    std::function<std::string(const std::string& path)> change;
    // Whether Find should still give the map after change has run.
    bool known;
  };
  const Case cases[] = {
      {"left alone", [](const std::string& path) { return path; }, true},
      {"asked by a hard link",
       [](const std::string& path) {
         // A hard link is a second name for the same inode, and making one leaves size and
         // modification time alone, so both key and stamp still match.
         fs::create_hard_link(path, path + ".link");
         return path + ".link";
       },
       true},
      {"asked by a path through its folder's parent",
       [](const std::string& path) {
         const fs::path p(path);
         // For /a/b/PICTURE.BMP this gives /a/b/../b/PICTURE.BMP: another string, but stat reaches
         // the same file.
         return (p.parent_path() / ".." / p.parent_path().filename() / p.filename()).string();
       },
       true},
      {"grown",
       [](const std::string& path) {
         // The size goes from 4 to 8 bytes, so the stamps differ even if the clock has not moved
         // on since the first write.
         std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         return path;
       },
       false},
      {"touched",
       [](const std::string& path) {
         // Inode and size stay the same, which leaves the modification time alone to tell the
         // versions apart. The explicit 5 seconds do not depend on how finely the file system
         // keeps time.
         fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
         return path;
       },
       false},
      {"replaced by another file",
       [](const std::string& path) {
         // The same four bytes, so size cannot give the change away. The new file is made while
         // the old one still exists, so it has an inode of its own, which the rename then puts
         // under the old path.
         std::ofstream(path + ".new", std::ios::binary) << "BMxx";
         fs::rename(path + ".new", path);
         return path;
       },
       false},
      {"removed",
       [](const std::string& path) {
         // With no file to stat, Find returns before it looks at the map.
         fs::remove(path);
         return path;
       },
       false},
  };
  for (const Case& c : cases) {
    // Written anew for each case, since the one before may have grown, replaced or removed the
    // file.
    const std::string path = Write("PICTURE.BMP", "BMxx");
    WrittenMaps maps;
    // In doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3, so the exact comparison below would
    // catch a map that had been rounded on the way.
    maps.Remember(path, MapWithLeft(0.1 + 0.2));
    const std::optional<PictureText> found = maps.Find(c.change(path));
    EXPECT_EQ(found.has_value(), c.known) << c.what;
    if (found) {
      EXPECT_EQ(found->frame.left, 0.1 + 0.2) << c.what;
    }
    std::error_code ignored;
    fs::remove(path + ".link", ignored);
  }
}

TEST_F(WrittenMapsTest, TheLastMapToldOfAFileIsTheOneKnown) {
  const std::string path = Write("PICTURE.BMP", "BMxx");
  WrittenMaps maps;
  maps.Remember(path, MapWithLeft(1));
  // The file has not changed, so both calls use the same key and the second map must replace the
  // first.
  maps.Remember(path, MapWithLeft(2));
  ASSERT_TRUE(maps.Find(path));
  EXPECT_EQ(maps.Find(path)->frame.left, 2);
}

TEST_F(WrittenMapsTest, NothingIsKnownOfAFileNeverToldOrMissingWhenTold) {
  WrittenMaps maps;
  const std::string missing = folder_ + "/MISSING.BMP";
  // The stat fails, so no entry is made that the file written next could match.
  maps.Remember(missing, MapWithLeft(1));
  // Made after it was told: not the file that was meant.
  Write("MISSING.BMP", "BMxx");
  EXPECT_FALSE(maps.Find(missing));
  EXPECT_FALSE(maps.Find(Write("OTHER.BMP", "BMxx")));
}

TEST_F(WrittenMapsTest, EachRegistryKnowsOnlyWhatItWasTold) {
  const std::string path = Write("PICTURE.BMP", "BMxx");
  WrittenMaps told, other;
  told.Remember(path, MapWithLeft(1));
  EXPECT_TRUE(told.Find(path));
  EXPECT_FALSE(other.Find(path));
}

TEST_F(WrittenMapsTest, ThreadsRememberAndFindAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kFilesEach = 100;
  std::vector<std::string> paths;
  // All files exist before a thread starts, so the threads only read paths.
  for (int i = 0; i < kThreads * kFilesEach; ++i) paths.push_back(Write(std::to_string(i) + ".BMP", "BMxx"));
  WrittenMaps maps;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&maps, &paths, t] {
      // Each thread has its own block of files: thread 1 remembers 100 to 199 while it asks for
      // 200 to 299.
      for (int i = t * kFilesEach; i < (t + 1) * kFilesEach; ++i) {
        maps.Remember(paths[static_cast<size_t>(i)], MapWithLeft(i));
        // Another thread's files, remembered or not yet.
        maps.Find(paths[static_cast<size_t>((i + kFilesEach) % (kThreads * kFilesEach))]);
      }
    });
  }
  // Once all have ended, every file must be known.
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::optional<PictureText> found = maps.Find(paths[i]);
    ASSERT_TRUE(found) << paths[i];
    EXPECT_EQ(found->frame.left, static_cast<double>(i)) << paths[i];
  }
}

}  // namespace
