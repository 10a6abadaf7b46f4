// "Animate Trail...": a morph video through the keyframes of a walk (the
// Neighbours window's trail of centres, a viewer's history of views), evenly
// spaced over the length chosen, with the video dialog's choices (size,
// length and rate, ease, smoothing, quality, file) and a Loop beside Ease.
// It is made on a worker thread with a progress bar and Cancel, as "Make
// Video..." makes a zoom; the frames are those ombrith --keyframes makes of
// the same keyframes. While the dialog is open a preview plays the morph,
// coarse, on the screen it was handed (MorphPreview), from the choices as
// they stand; it pauses while the video is made.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "windowed/picture_windows/morph_preview.h"
#include "windowed/picture_windows/video_dialog.h"
#include "windowed/pictures/morph_choices.h"
#include "windowed/pictures/trail_keyframes.h"

/// The length of the keyframes saved apart from a video: the last video's
/// (last made), else a video's default.
double KeyframeSeconds(const LastVideoChoices* last);

/// "Save Keyframes...": asks through prompts for a file and writes there the
/// keyframes of stops, evenly spaced over KeyframeSeconds(last), as ombrith
/// reads them, whole or not at all. Returns what to tell the user; empty
/// when nothing was asked of it (no file chosen).
QString AskAndSaveKeyframes(QWidget* window, Prompts& prompts, const std::vector<WalkStop>& stops,
                            const LastVideoChoices* last);

class AnimateDialog : public VideoDialog {
  Q_OBJECT

 public:
  /// look: the colouring shown (its map and view are not used); stops: the
  /// walk, two or more; window: the view shown, whose size is offered;
  /// palette: the colours shown; prompts: what asks for the file; screen:
  /// where the preview plays.
  AnimateDialog(const PictureText& look, std::vector<WalkStop> stops, const PictureFrame& window,
                const Palette& palette, Prompts& prompts, MorphPreview::Screen screen, QWidget* parent = nullptr);
  /// Stops the video in progress (keeping the frames made) and the preview.
  ~AnimateDialog() override;

  /// The controls, as if the user had set them.
  void SetMorphChoices(const MorphChoices& choices);
  MorphChoices ChosenMorph() const;
  QCheckBox* LoopBox() const { return loop_; }
  /// The video the choices make; none when they make none.
  std::optional<MorphVideo> Plan() const;
  /// "Make": as "Make Video..." makes a zoom, the morph.
  void Start() override;
  const MorphPreview& Preview() const { return preview_; }

 protected:
  void ShowPlan() override;
  void EnableControls(bool enabled) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  /// Plays the plan while the dialog shows and no video is being made.
  void PlayPreview();

  const std::vector<WalkStop> stops_;
  QCheckBox* loop_;
  MorphPreview preview_;
};
