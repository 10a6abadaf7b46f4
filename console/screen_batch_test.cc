#include "console/screen_batch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>

namespace {

/// A ScreenBatch writing into a pipe that the test reads.
class ScreenBatchTest : public testing::Test {
 protected:
  void SetUp() override {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    reader_ = ends[0];
    fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);  // room for the whole test's text
    out_ = fdopen(ends[1], "w");
  }
  void TearDown() override {
    fclose(out_);
    close(reader_);
  }

  /// What has reached the pipe within seconds, once wanted bytes are there.
  std::string Read(size_t wanted, int seconds = 10) {
    std::string text;
    pollfd ready{reader_, POLLIN, 0};
    while (text.size() < wanted && poll(&ready, 1, seconds * 1000) == 1) {
      char chunk[65536];
      const ssize_t n = read(reader_, chunk, sizeof chunk);
      if (n <= 0) break;
      text.append(chunk, static_cast<size_t>(n));
    }
    return text;
  }

  int reader_ = -1;
  FILE* out_ = nullptr;
};

}  // namespace

TEST_F(ScreenBatchTest, ATextReachesTheStreamWithoutAnotherTextOrFinish) {
  ScreenBatch batch(out_);
  batch.Add("Each '.' is 10% Complete:");
  EXPECT_EQ(Read(25), "Each '.' is 10% Complete:");
  batch.Add(".");
  EXPECT_EQ(Read(1), ".");
}

TEST_F(ScreenBatchTest, ManyTextsArriveWholeAndInOrderAndFinishWritesTheRest) {
  std::string sent;
  {
    ScreenBatch batch(out_);
    for (int i = 0; i < 30000; ++i) {
      const std::string text = "Thinking..." + std::to_string(i) + "\n";
      batch.Add(text.c_str());
      sent += text;
    }
    const std::string big(3 * kScreenBatchSize, 'x');  // larger than a whole batch
    batch.Add(big.c_str());
    sent += big;
    batch.Add("Done.\n");
    sent += "Done.\n";
    batch.Finish();
    // After Finish a text goes out at once, and a second Finish is harmless.
    batch.Add("late\n");
    sent += "late\n";
    batch.Finish();
  }
  EXPECT_EQ(Read(sent.size()), sent);
}
