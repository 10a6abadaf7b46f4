// A morph played while its dialog is open: its frames at a coarse size,
// rendered one at a time on a thread of their own, shown by a timer at the
// video's rate (slower when the renders are), the first again after the
// last, until it is stopped. Only one frame is ever in hand, so a change of
// the choices or the end costs at most one coarse frame's wait.
#pragma once

#include <QImage>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "engine/map/palette_entries.h"
#include "engine/video/zoom_video.h"
#include "windowed/pictures/job_thread.h"
#include "windowed/pictures/morph_choices.h"

/// The longer side of a preview's frames, in pixels.
inline constexpr int32_t kPreviewSide = 240;

class MorphPreview : public QObject {
  Q_OBJECT

 public:
  /// Where the frames go: each frame as it is due; a null image once the
  /// preview has stopped, so that what shows it shows its own again.
  using Screen = std::function<void(const QImage& frame)>;

  explicit MorphPreview(Screen screen, QObject* parent = nullptr);
  /// Stops, waiting for the frame in hand.
  ~MorphPreview() override;

  /// Plays video, coarse (CoarseMorph), coloured with palette, from its
  /// first frame; replaces what was playing.
  void Play(const MorphVideo& video, const Palette& palette);
  /// Stops playing and tells the screen; nothing when not playing.
  void Stop();
  bool Playing() const { return timer_.isActive(); }
  /// The frames shown since the preview was made.
  int64_t Shown() const { return shown_; }

 signals:
  /// Frame k of the coarse morph was shown.
  void FrameShown(qint64 k);

 private:
  /// A frame rendered.
  struct Ready {
    int64_t k;
    QImage image;
  };
  /// The timer's step: shows the frame ready, if any, and asks for the next.
  void Step();
  void Render(int64_t k);
  void Take(quint64 play, int64_t k, const QImage& image);

  Screen screen_;
  QTimer timer_;
  /// The coarse morph's frames and their render, shared with the thread.
  struct Frames {
    FrameSource source;
    VideoFrameRender render;
    int64_t count;
  };
  std::shared_ptr<const Frames> frames_;
  /// Counts the plays: a frame of an earlier one is dropped.
  quint64 play_ = 0;
  std::optional<Ready> ready_;
  bool rendering_ = false;
  int64_t next_ = 0;
  int64_t shown_ = 0;
  /// Set to stop the frame in hand.
  std::atomic<bool> cancel_{false};
  JobThread thread_;  // last: ended first, while the preview still takes its results
};
