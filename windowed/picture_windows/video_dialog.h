// "Make Video...": a zoom from the picture's own view to the view shown,
// written as an MP4 (H.264) or WebM (VP9) video at a size, length, rate,
// smoothing and quality the user chooses, on a worker thread with a progress bar and
// Cancel. The frames and file are those ombrith --video makes of the same
// views and colours. Cancel keeps a playable video of the frames made so
// far; a failure leaves no file.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/map/palette_entries.h"
#include "engine/picture/picture_text.h"
#include "engine/video/zoom_video.h"
#include "windowed/picture_windows/file_job_dialog.h"
#include "windowed/pictures/video_choices.h"

class Prompts;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

/// What the last video made (whole or cancelled with frames kept) chose,
/// offered at the next: the program's viewers share one for as long as the
/// program runs. The smoothing kept is offered only for a picture that is
/// not smoothed itself: a smoothed picture offers its own.
struct LastVideoChoices {
  bool made = false;  ///< a video was made; until then the defaults hold
  VideoChoices choices;
  QString folder;  ///< where it was written
};

class VideoDialog : public FileJobDialog {
  Q_OBJECT

 public:
  /// look: the map and the colouring shown; opening: the picture's own view;
  /// current: the view shown (its size is the window's); palette: the
  /// colours shown; prompts: what asks for the file.
  VideoDialog(const PictureText& look, const PictureFrame& opening, const PictureFrame& current,
              const Palette& palette, Prompts& prompts, QWidget* parent = nullptr);
  /// Stops a video in progress (keeping the frames made) and waits for its
  /// thread.
  ~VideoDialog() override;

  /// The controls, as if the user had set them.
  void SetChoices(const VideoChoices& choices);
  /// Offers what the last video made chose, when one was, and keeps what
  /// each video made here chooses in last; null: neither.
  void UseChoices(LastVideoChoices* last);
  VideoChoices Choices() const;
  /// "Make": asks for a file when none is named, and whether to replace a
  /// file typed that is there, then starts the video. Cancel stops it; the
  /// frames made so far stay, playable.
  void Start() override;
  bool Making() const { return Running(); }
  /// The text on the progress bar.
  QString ProgressText() const;

 signals:
  /// A video has ended: written whole (whole), stopped with frames kept
  /// (frames > 0), or not written at all.
  void VideoEnded(bool whole, qint64 frames);

 protected:
  /// What a dialog of the video's controls is for: its title, the line at
  /// its top, the file line's example, and a control of its own beside Ease
  /// (null: none), which the dialog takes.
  struct Purpose {
    QString title, about, example;
    QWidget* besideEase = nullptr;
  };
  VideoDialog(const Purpose& purpose, const PictureText& look, const PictureFrame& opening,
              const PictureFrame& current, const Palette& palette, Prompts& prompts, QWidget* parent);

  /// The frame count and the zoom under the controls, from the choices.
  virtual void ShowPlan();
  void SetPlanText(const QString& text);
  QCheckBox* EaseBox() const { return ease_; }
  const PictureText& Look() const { return look_; }
  const Palette& ShownPalette() const { return palette_; }
  /// Sends progress to the dialog's progress bar, from the job's thread,
  /// at most every so often: shownAt keeps when it was last sent (below 0
  /// at the start).
  void TellProgress(const VideoProgress& progress, double& shownAt);
  void Finish(const ZoomVideoResult& result, const QString& messages, int64_t count);
  void EnableControls(bool enabled) override;
  /// The file line's path when a video may be written there: a name given,
  /// of a video kind, and, when a file is there, one the user lets go;
  /// else none, and the outcome line says why.
  std::optional<std::string> WritableVideoPath();

 private:
  void PresetChosen(int index);
  void ShowProgress(const VideoProgress& progress);

  const PictureText look_;
  const PictureFrame opening_, current_;
  const Palette palette_;
  QDoubleSpinBox* seconds_;
  QDoubleSpinBox* fps_;
  QLabel* plan_;
  QCheckBox* ease_;
  QComboBox* smoothing_;
  QComboBox* quality_;
  LastVideoChoices* last_ = nullptr;
};
