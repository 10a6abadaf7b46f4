#include "engine/picture/map_scores.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/map/row_pipeline.h"
#include "engine/picture/picture_score.h"

std::vector<MapScore> ScoreMaps(const std::vector<CoefficientSet>& maps, const PictureFrame& frame,
                                const RenderMachine& machine, const std::atomic<bool>* cancel) {
  // Each worker takes the next map not yet taken and renders it alone: a
  // thumbnail is a few bands, too few to share between cores, while the
  // maps are many. The calling thread is one of the workers. A worker's
  // failure (no memory) stops the others taking more and is thrown here.
  std::vector<MapScore> scores(maps.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failureMutex;
  const RenderMachine one{machine.kernel, 1};
  const auto work = [&] {
    for (;;) {
      if (failed.load() || (cancel != nullptr && cancel->load())) return;
      const size_t i = next.fetch_add(1);
      if (i >= maps.size()) return;
      try {
        scores[i] = MapScore{maps[i], ScoreOfRender(maps[i], frame, one), i};
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        failed = true;
        return;
      }
    }
  };
  const size_t threads =
      std::min(static_cast<size_t>(RenderThreadCount(machine.threads)), std::max<size_t>(maps.size(), 1));
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);

  // Every map taken was scored whole; a cancel left out only those after.
  scores.resize(std::min(next.load(), maps.size()));
  std::stable_sort(scores.begin(), scores.end(),
                   [](const MapScore& a, const MapScore& b) { return a.score > b.score; });
  return scores;
}
