#include "windowed/picture_windows/render_worker.h"

#include <cstring>
#include <new>

#include "windowed/pictures/view_geometry.h"

RenderWorker::RenderWorker(const RenderMachine& machine, QObject* parent)
    : QObject(parent), machine_(machine), thread_([this] { Run(); }) {}

RenderWorker::~RenderWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    cancel_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

uint64_t RenderWorker::Request(const CoefficientSet& set, const PictureFrame& frame, int32_t step) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = Job{++serial_, set, frame, step > 1 ? step : 1};
    cancel_ = true;
  }
  wake_.notify_one();
  return serial_;
}

void RenderWorker::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || pending_.has_value(); });
      if (ending_) return;
      job = *pending_;
      pending_.reset();
      cancel_ = false;  // under the lock: a request made after this cancels us
    }
    std::shared_ptr<RenderedView> view;
    try {
      view = Render(job);
    } catch (const std::bad_alloc&) {
      QMetaObject::invokeMethod(
          this, [this, serial = job.serial] { emit Failed(serial); }, Qt::QueuedConnection);
      continue;
    }
    if (view == nullptr) continue;
    // Queued with this object as context: dropped if the worker is gone.
    QMetaObject::invokeMethod(
        this, [this, view = std::shared_ptr<const RenderedView>(view)] { emit Rendered(view); },
        Qt::QueuedConnection);
  }
}

std::shared_ptr<RenderedView> RenderWorker::Render(const Job& job) {
  auto view = std::make_shared<RenderedView>();
  view->serial = job.serial;
  view->set = job.set;
  view->frame = Coarsened(job.frame, job.step);
  view->step = job.step;
  const int32_t width = view->frame.width, height = view->frame.height;
  view->counts.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  view->distances.resize(view->counts.size());
  const int32_t step = height / 100 > 0 ? height / 100 : 1;
  int32_t done = 0;
  // The distances cost a few per cent of the render, kept always so that a
  // change to smooth colouring shows at once; their logarithms, which cost
  // more than the escape of most pixels, are taken only when smooth
  // colouring is chosen (Recolouring).
  const bool whole = ComputePictureRowsWithDistances(
      job.set, view->frame, machine_, RowOrder::kTopFirst,
      [&](int32_t row, const uint8_t* counts, const double* distances) {
        if (cancel_.load(std::memory_order_relaxed)) return false;
        const size_t start = static_cast<size_t>(row) * static_cast<size_t>(width);
        memcpy(view->counts.data() + start, counts, static_cast<size_t>(width));
        memcpy(view->distances.data() + start, distances, static_cast<size_t>(width) * sizeof(double));
        if (++done % step == 0) {
          QMetaObject::invokeMethod(
              this, [this, serial = job.serial, done, height] { emit Progress(serial, done, height); },
              Qt::QueuedConnection);
        }
        return true;
      });
  if (!whole || cancel_) return nullptr;
  return view;
}
