#include "windowed/picture_windows/morph_preview.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "engine/map/picture_rows.h"
#include "engine/video/video_frames.h"

MorphPreview::MorphPreview(Screen screen, QObject* parent) : QObject(parent), screen_(std::move(screen)) {
  connect(&timer_, &QTimer::timeout, this, &MorphPreview::Step);
}

MorphPreview::~MorphPreview() {
  // The job in hand may post to this object: it is stopped before the
  // thread's own end waits for it, and its post is then dropped by Qt.
  cancel_ = true;
  thread_.Clear();
}

void MorphPreview::Play(const MorphVideo& video, const Palette& palette) {
  cancel_ = true;
  thread_.Clear();
  ++play_;
  const MorphVideo coarse = CoarseMorph(video, kPreviewSide);
  frames_ = std::make_shared<const Frames>(
      Frames{MorphVideoFrames(coarse), ColouredVideoFrames(coarse.look, palette, RenderMachine{}), coarse.count});
  ready_.reset();
  rendering_ = false;
  next_ = 0;
  // At the video's rate, each step showing at most one frame.
  timer_.start(std::max(1, static_cast<int>(std::lround(1000 / video.fps))));
  Render(0);
}

void MorphPreview::Stop() {
  if (!Playing()) return;
  timer_.stop();
  cancel_ = true;
  thread_.Clear();
  ++play_;
  ready_.reset();
  rendering_ = false;
  screen_(QImage());
}

void MorphPreview::Step() {
  // A render slower than the video keeps the frame shown a step longer.
  if (ready_) {
    const Ready ready = std::move(*ready_);
    ready_.reset();
    ++shown_;
    screen_(ready.image);
    emit FrameShown(ready.k);
  }
  Render(next_);
}

void MorphPreview::Render(int64_t k) {
  if (rendering_ || ready_) return;
  rendering_ = true;
  cancel_ = false;
  const quint64 play = play_;
  thread_.Post([this, play, k, frames = frames_] {
    const VideoFrame at = frames->source(k);
    QImage image(at.frame.width, at.frame.height, QImage::Format_RGB888);
    std::vector<uint8_t> rgb;
    bool made = false;
    try {
      made = frames->render(at, rgb, cancel_);
    } catch (const std::bad_alloc&) {
      made = false;
    }
    if (thread_.Cancelled()) return;
    if (!made || image.isNull()) image = QImage();  // no memory for it: passed over
    const size_t row = static_cast<size_t>(at.frame.width) * 3;
    for (int32_t y = 0; !image.isNull() && y < at.frame.height; ++y)
      std::copy_n(rgb.data() + row * static_cast<size_t>(y), row, image.scanLine(y));
    QMetaObject::invokeMethod(
        this, [this, play, k, image] { Take(play, k, image); }, Qt::QueuedConnection);
  });
}

void MorphPreview::Take(quint64 play, int64_t k, const QImage& image) {
  if (play != play_) return;
  rendering_ = false;
  next_ = (k + 1) % frames_->count;
  if (!image.isNull()) ready_ = Ready{k, image};
}
