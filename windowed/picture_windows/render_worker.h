// Renders the viewer's views on a thread of its own with the engine's
// renderer on every core. A new request cancels the one in progress, so
// the user-interface thread never waits and only the last view asked for is
// shown.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/picture_rows.h"
#include "engine/map/quadratic_map.h"

/// The escape counts of one view, top row first, and each pixel's squared
/// distance at its count, so that smooth colouring needs no render of its
/// own.
struct RenderedView {
  uint64_t serial = 0;
  CoefficientSet set;
  /// The frame rendered: the one asked for, or its Coarsened frame.
  PictureFrame frame;
  /// 1, or the step of a coarse render: frame is then the asked one's
  /// Coarsened(step), each of its pixels standing for step x step.
  int32_t step = 1;
  std::vector<uint8_t> counts;
  std::vector<double> distances;
};

class RenderWorker : public QObject {
  Q_OBJECT

 public:
  explicit RenderWorker(const RenderMachine& machine = {}, QObject* parent = nullptr);
  /// Cancels the render in progress and waits for the thread to end.
  ~RenderWorker() override;

  /// Starts rendering set over frame, cancelling the render in progress;
  /// returns the request's serial, which its signals carry. A step above 1
  /// asks for a coarse render, of every step-th pixel (Coarsened): a frame
  /// step x step times faster, shown enlarged while the view moves.
  uint64_t Request(const CoefficientSet& set, const PictureFrame& frame, int32_t step = 1);
  /// The serial of the last request.
  uint64_t LastSerial() const { return serial_; }

 signals:
  /// Rows done of the request's rows; at most every hundredth of them.
  void Progress(quint64 serial, int rowsDone, int rows);
  /// The request's view is rendered (never sent for a cancelled one).
  void Rendered(std::shared_ptr<const RenderedView> view);
  /// The request could not be rendered (no memory).
  void Failed(quint64 serial);

 private:
  struct Job {
    uint64_t serial;
    CoefficientSet set;
    PictureFrame frame;
    int32_t step;
  };
  void Run();
  /// Renders job; none when it was cancelled.
  std::shared_ptr<RenderedView> Render(const Job& job);

  const RenderMachine machine_;
  uint64_t serial_ = 0;  // user-interface thread only
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> pending_;
  bool ending_ = false;
  /// Set to stop the render in progress: by a newer request or the end.
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};
