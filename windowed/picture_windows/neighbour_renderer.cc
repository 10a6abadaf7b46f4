/*
 * Renders pictures that share one text and palette but differ in coefficient set, on a pool of
 * threads, and reports each with its score through queued signals. Restart sets the look that
 * later Add calls use and returns the batch number those signals carry. Workers take jobs from the
 * front of one queue under the mutex and render outside it. A render gives up at a row's end once
 * the batch number has moved on.
 */
#include "windowed/picture_windows/neighbour_renderer.h"

#include <new>
#include <string>
#include <utility>

#include "engine/colour/coloured_rows.h"
#include "engine/files/whole_number.h"
#include "engine/map/row_pipeline.h"
#include "engine/picture/picture_score.h"
#include "windowed/pictures/recolouring.h"

QImage RenderScoredImage(const PictureText& text, const Palette& palette, const RenderMachine& machine,
                         double* score, const std::function<bool()>& stop) {
  // The rows are stored as a picture file stores them, palette indices or
  // RGB, and each becomes the image's pixels by the palette's own colours;
  // the counts are scored as WritePngPicture scores them.
  QImage image(text.frame.width, text.frame.height, QImage::Format_RGB32);
  if (image.isNull()) throw std::bad_alloc();
  const bool rgb = StoredAsRgb(text);
  PictureScorer scorer = PictureScorer::Of(text);
  const bool whole = ComputeColouredRows(
      text, palette, machine,
      [&](int32_t row, const uint8_t* pixels) {
        auto* out = reinterpret_cast<Rgb32*>(image.scanLine(row));
        for (int32_t x = 0; x < text.frame.width; ++x) {
          if (rgb) {
            const uint8_t* red = pixels + 3 * x;
            out[x] = Rgb32Of(Rgb{red[0], red[1], red[2]});
          } else {
            const uint8_t* entry = palette.data() + 4 * pixels[x];  // blue, green, red
            out[x] = Rgb32Of(Rgb{entry[2], entry[1], entry[0]});
          }
        }
        return !stop || !stop();
      },
      [&](int32_t, const uint8_t* counts, const double*) {
        scorer.AddRow(counts);
        return true;
      });
  // A stopped render leaves *score as it was; the null image is the caller's sign of it.
  if (!whole) return QImage();
  *score = ParseDecimalNumber(ScoreText(scorer.Score())).value_or(0);
  return image;
}

// Each render gets a thread count of 1, since the pool already runs several pictures side by side.
NeighbourRenderer::NeighbourRenderer(const RenderMachine& machine, QObject* parent)
    : QObject(parent), machine_{machine.kernel, 1}, look_(std::make_shared<Look>()) {
  const int32_t threads = RenderThreadCount(machine.threads);
  for (int32_t t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
}

NeighbourRenderer::~NeighbourRenderer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    jobs_.clear();
    // Turns the stop test of renders in hand true, so the joins below need not wait for whole
    // pictures.
    ++batch_;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

quint64 NeighbourRenderer::Restart(const PictureText& look, const Palette& palette) {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.clear();
  look_ = std::make_shared<Look>(Look{batch_.load() + 1, look, palette});
  // With batch 4 rendering, this stores 5 and the test batch_ != 4 stops it; its job still holds
  // the old look through its own pointer.
  batch_ = look_->batch;
  return look_->batch;
}

void NeighbourRenderer::Add(int id, const CoefficientSet& set) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{id, set, look_});
  }
  wake_.notify_one();
}

void NeighbourRenderer::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      if (ending_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    Render(job);
  }
}

void NeighbourRenderer::Render(const Job& job) {
  const quint64 batch = job.look->batch;
  PictureText text = job.look->text;
  text.set = job.set;
  double score = 0;
  QImage image;
  try {
    image = RenderScoredImage(text, job.look->palette, machine_, &score,
                              [this, batch] { return batch_ != batch; });
  } catch (const std::bad_alloc&) {
    QMetaObject::invokeMethod(
        this, [this, batch, id = job.id] { emit Failed(batch, id); }, Qt::QueuedConnection);
    return;
  }
  if (image.isNull()) return;  // stopped: no longer wanted
  // A Restart after the last row's test comes too late to stop this, so an earlier batch's picture
  // can still arrive, told apart by its number.
  QMetaObject::invokeMethod(
      this, [this, batch, id = job.id, score, image] { emit Rendered(batch, id, score, image); },
      Qt::QueuedConnection);
}
