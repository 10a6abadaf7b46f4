/*
 * Checks rendered pictures against values worked out one pixel at a time. View gives the point of
 * a column and row, EscapeCount or EscapeOf gives what is expected there, and the render must
 * match exactly, whichever row order is asked. Further tests cover sizes below one, a cancel flag
 * that is already set, and two renders running beside a random run, which are compared with
 * renders made beforehand on one thread.
 */
#include "engine/map/picture_rows.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/finds/engine.h"
#include "engine/finds/test_support.h"
#include "engine/map/letter_code.h"

namespace {

// Width and height differ, so swapped rows and columns show. At 37 pixels a row a band reaches its
// limit of 16 rows (8192 / 37 = 221), so the picture has two bands, of 16 and 7 rows, and a second
// thread has work to take.
PictureFrame SmallFrame() {
  PictureFrame frame;
  frame.left = -2.5, frame.right = 1.5, frame.top = 1.25, frame.bottom = -1.75;
  frame.width = 37;
  frame.height = 23;
  return frame;
}

std::vector<uint8_t> Render(const char* code, const PictureFrame& frame, const RenderMachine& machine,
                            RowOrder order = RowOrder::kTopFirst,
                            PixelValues values = PixelValues::kEscapeCounts) {
  std::vector<uint8_t> pixels;
  // Without a cancel flag the row callback has no way to return false, so the render must report
  // completion.
  EXPECT_TRUE(RenderToMemory(DecodeLetters(code, strlen(code)), frame, machine, order, values, pixels));
  return pixels;
}

}  // namespace

TEST(RenderToMemory, HoldsEachPixelsEscapeCountInTheRowOrderAsked) {
  const PictureFrame frame = SmallFrame();
  const CoefficientSet set = DecodeLetters("KJNXBNCBWHEQ", 12);
  const View view = View::Of(frame);
  const std::vector<uint8_t> top = Render("KJNXBNCBWHEQ", frame, RenderMachine{});
  const std::vector<uint8_t> bottom = Render("KJNXBNCBWHEQ", frame, RenderMachine{}, RowOrder::kBottomFirst);
  const std::vector<uint8_t> indices =
      Render("KJNXBNCBWHEQ", frame, RenderMachine{}, RowOrder::kTopFirst, PixelValues::kPaletteIndices);
  ASSERT_EQ(top.size(), 37u * 23u);
  for (int32_t r = 0; r < frame.height; ++r) {
    for (int32_t c = 0; c < frame.width; ++c) {
      const int count = EscapeCount(set, view.X(c), view.Y(r));
      ASSERT_EQ(top[r * 37 + c], count) << "row " << r << " column " << c;
      // Bottom first, picture row r is stored at 22 - r: row 0 starts at byte 22 x 37 = 814 of the
      // 851.
      ASSERT_EQ(bottom[(22 - r) * 37 + c], count) << "row " << r << " column " << c;
      ASSERT_EQ(indices[r * 37 + c], count % 120) << "row " << r << " column " << c;
    }
  }
}

TEST(ComputePictureRowsWithDistances, DeliversTheCountsAndEachPixelsDistanceInTheRowOrderAsked) {
  const PictureFrame frame = SmallFrame();
  const CoefficientSet set = DecodeLetters("PTIIXRELJCXO", 12);
  const View view = View::Of(frame);
  for (const RowOrder order : {RowOrder::kTopFirst, RowOrder::kBottomFirst}) {
    for (const int32_t threads : {1, 2}) {
      const RenderMachine machine{RenderKernel::kAuto, threads};
      std::vector<int32_t> rowsSeen;
      const bool complete = ComputePictureRowsWithDistances(
          set, frame, machine, order, [&](int32_t row, const uint8_t* counts, const double* distances) {
            // This needs no lock, as deliver runs on the calling thread even when a helper
            // computed the row.
            rowsSeen.push_back(row);
            for (int32_t c = 0; c < frame.width; ++c) {
              const Escape expected = EscapeOf<true>(set, view.X(c), view.Y(row));
              EXPECT_EQ(counts[c], expected.count) << "row " << row << " column " << c;
              // Compared without tolerance: a kernel that rounds differently from EscapeOf fails
              // here.
              EXPECT_EQ(distances[c], expected.squaredDistance) << "row " << row << " column " << c;
            }
            return true;
          });
      EXPECT_TRUE(complete);
      ASSERT_EQ(rowsSeen.size(), static_cast<size_t>(frame.height)) << threads << " threads";
      for (int32_t i = 0; i < frame.height; ++i)
        EXPECT_EQ(rowsSeen[i], order == RowOrder::kTopFirst ? i : frame.height - 1 - i)
            << threads << " threads";
    }
  }
}

TEST(RenderToMemory, EmptyForSizesBelowOne) {
  // Each side is clamped to 0 by itself before the two are multiplied; -3 x -3 would otherwise ask
  // for 9 bytes. With width 0 five empty rows still pass through the pipeline, while height 0 ends
  // before any band is made.
  for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, -3}}) {
    PictureFrame frame = SmallFrame();
    frame.width = width;
    frame.height = height;
    EXPECT_TRUE(Render("KJNXBNCBWHEQ", frame, RenderMachine{}).empty()) << width << " x " << height;
  }
}

TEST(RenderToMemory, ACancelledRenderStopsAndSaysSo) {
  // Already true when the render begins, so the first row delivered ends it, before that row is
  // copied.
  std::atomic<bool> cancel{true};
  std::vector<uint8_t> pixels;
  EXPECT_FALSE(RenderToMemory(DecodeLetters("KJNXBNCBWHEQ", 12), SmallFrame(), RenderMachine{},
                              RowOrder::kTopFirst, PixelValues::kEscapeCounts, pixels, &cancel));
}

class ConcurrentRenderTest : public EngineTest {};

TEST_F(ConcurrentRenderTest, TwoRendersAndARandomRunAtOnceGiveTheRendersOfOneThreadAlone) {
  // Different sets and views, each rendered by several threads of its own,
  // while a random run on a third thread changes its engine's state picture
  // after picture.
  PictureFrame wide = SmallFrame();
  wide.width = 301;
  wide.height = 211;
  // Copied after the size is set, so both pictures are 301 x 211: 14 bands of up to 16 rows. That
  // is more than the 8 or 12 slots that 2 or 3 threads get, so slots are reused during each
  // render.
  PictureFrame close = wide;
  close.left = -0.3, close.right = 0.1, close.top = 0.25, close.bottom = -0.2;
  const RenderMachine alone{RenderKernel::kScalar, 1};
  const std::vector<uint8_t> first = Render("KJNXBNCBWHEQ", wide, alone);
  const std::vector<uint8_t> second = Render("UIESNULXLARA", close, alone);

  std::atomic<bool> rendersDone{false};
  stopHook = [&] { return rendersDone.load(); };
  engine.settings.width = 8;
  engine.settings.height = 6;
  engine.settings.outputName = "/dev/null";
  engine.SeedRandom(1);
  std::thread search([&] { engine.RunRandom(); });
  std::vector<uint8_t> firstAtOnce, secondAtOnce;
  std::thread one([&] { firstAtOnce = Render("KJNXBNCBWHEQ", wide, RenderMachine{RenderKernel::kAuto, 2}); });
  std::thread two([&] {
    secondAtOnce = Render("UIESNULXLARA", close, RenderMachine{RenderKernel::kAuto, 3});
  });
  one.join();
  two.join();
  // Must come before search.join(): the random run is told to stop through stopHook, which reads
  // this flag.
  rendersDone = true;
  search.join();
  EXPECT_EQ(firstAtOnce, first);
  EXPECT_EQ(secondAtOnce, second);
  EXPECT_NE(first, second);
  EXPECT_GT(stopPolls, 0) << "the random run ran while the renders did";
}
