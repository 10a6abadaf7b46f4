// Renders the neighbours window's thumbnails on a thread per core, each map
// whole on one thread: a thumbnail is too small to share between cores, and
// there are many. Each is coloured and scored as ombrith writes a picture of
// that map, view and size (ComputeColouredRows, PictureScorer), and handed
// back through Qt's event queue as soon as it is done. Restart drops the
// maps not begun and stops those in hand, so a new centre, or the window
// closing, never waits for an old one.
#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/map/palette_entries.h"
#include "engine/map/picture_rows.h"
#include "engine/picture/picture_text.h"

class NeighbourRenderer : public QObject {
  Q_OBJECT

 public:
  /// machine: the kernel each map renders with, and how many maps render at
  /// once (0: one per processor).
  explicit NeighbourRenderer(const RenderMachine& machine = {}, QObject* parent = nullptr);
  /// Drops the maps not begun, stops those in hand and waits for them.
  ~NeighbourRenderer() override;

  /// Drops the maps not begun and stops those in hand; the maps added after
  /// are rendered as look says (its frame, colouring and smoothing), in
  /// palette. Returns the batch number their signals carry.
  quint64 Restart(const PictureText& look, const Palette& palette);
  /// Renders set as the look of the last Restart; id comes back with it.
  void Add(int id, const CoefficientSet& set);
  /// Drops the maps not begun and stops those in hand.
  void Stop() { Restart(PictureText{}, Palette{}); }

 signals:
  /// A map is rendered: its score, as a picture's Score text gives it, and
  /// its pixels.
  void Rendered(quint64 batch, int id, double score, const QImage& image);
  /// A map could not be rendered (no memory).
  void Failed(quint64 batch, int id);

 private:
  struct Look {
    quint64 batch = 0;
    PictureText text;
    Palette palette;
  };
  struct Job {
    int id = 0;
    CoefficientSet set;
    std::shared_ptr<const Look> look;
  };
  void Work();
  void Render(const Job& job);

  const RenderMachine machine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::shared_ptr<const Look> look_;
  bool ending_ = false;
  /// The batch now wanted: a map of another stops between rows.
  std::atomic<quint64> batch_{0};
  std::vector<std::thread> threads_;  // last: ended first
};

/// The pixels of a picture of text coloured with palette, as
/// ComputeColouredRows stores them and PngWriter writes them, in an image;
/// *score gets the picture's score as its Score text gives it. stop, when
/// given, is asked between rows; a null image when it said so.
QImage RenderScoredImage(const PictureText& text, const Palette& palette, const RenderMachine& machine,
                         double* score, const std::function<bool()>& stop = {});
