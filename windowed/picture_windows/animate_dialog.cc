#include "windowed/picture_windows/animate_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QProgressBar>
#include <utility>

#include "engine/files/run_log.h"
#include "engine/map/picture_rows.h"
#include "engine/video/video_frames.h"
#include "engine/video/video_kind.h"
#include "windowed/widgets/prompts.h"

namespace {

QString AboutWalk(size_t stops) {
  return QStringLiteral(
             "A morph through the %1 keyframes of the trail, evenly spaced over the length, in the colours "
             "shown. The preview plays it while this dialog is open.")
      .arg(stops);
}

}  // namespace

double KeyframeSeconds(const LastVideoChoices* last) {
  return last != nullptr && last->made ? last->choices.seconds : kDefaultVideoSeconds;
}

QString AskAndSaveKeyframes(QWidget* window, Prompts& prompts, const std::vector<WalkStop>& stops,
                            const LastVideoChoices* last) {
  const std::vector<Keyframe> keyframes = EvenlySpacedKeyframes(stops, KeyframeSeconds(last), false);
  if (keyframes.empty()) return QStringLiteral("Not saved: a trail of two maps or views at least is needed.");
  const QString path = prompts.FilePath(window, kSaveKeyframesDialog);
  if (path.isEmpty()) return {};
  if (!SaveKeyframes(QFile::encodeName(path).toStdString(), keyframes))
    return QStringLiteral("Could not write %1: nothing was written.").arg(path);
  return QStringLiteral("Saved %1 keyframes to %2.").arg(keyframes.size()).arg(path);
}

AnimateDialog::AnimateDialog(const PictureText& look, std::vector<WalkStop> stops, const PictureFrame& window,
                             const Palette& palette, Prompts& prompts, MorphPreview::Screen screen,
                             QWidget* parent)
    : VideoDialog(Purpose{QStringLiteral("Animate Trail"), AboutWalk(stops.size()),
                          QStringLiteral("morph.mp4 or morph.webm"), [] {
                            auto* loop = new QCheckBox(QStringLiteral("L&oop (the last frame flows into the first)"));
                            loop->setObjectName(QStringLiteral("loop"));
                            return loop;
                          }()},
                  look, window, window, palette, prompts, parent),
      stops_(std::move(stops)), loop_(findChild<QCheckBox*>(QStringLiteral("loop"))),
      preview_(std::move(screen)) {
  // A loop has no ends to ease.
  connect(loop_, &QCheckBox::toggled, this, [this](bool loop) {
    EaseBox()->setEnabled(!loop && !Making());
    ShowPlan();
  });
  connect(EaseBox(), &QCheckBox::toggled, this, &AnimateDialog::ShowPlan);
  // A video cancelled or failed leaves the dialog open: the preview plays on.
  connect(this, &VideoDialog::VideoEnded, this, &AnimateDialog::PlayPreview, Qt::QueuedConnection);
  ShowPlan();
}

AnimateDialog::~AnimateDialog() {
  EndJob();
  preview_.Stop();
}

void AnimateDialog::SetMorphChoices(const MorphChoices& choices) {
  loop_->setChecked(choices.loop);
  SetChoices(choices.video);
}

MorphChoices AnimateDialog::ChosenMorph() const { return MorphChoices{Choices(), loop_->isChecked()}; }

std::optional<MorphVideo> AnimateDialog::Plan() const {
  return PlanMorphVideo(Look(), stops_, ChosenMorph()).first;
}

void AnimateDialog::ShowPlan() {
  const auto [video, problem] = PlanMorphVideo(Look(), stops_, ChosenMorph());
  if (!video) {
    SetPlanText(QString::fromStdString(problem));
    preview_.Stop();
    return;
  }
  SetPlanText(QStringLiteral("%1 frames through %2 keyframes%3")
                  .arg(video->count)
                  .arg(video->keyframes.size())
                  .arg(video->loop ? QStringLiteral(", looped") : QString()));
  PlayPreview();
}

void AnimateDialog::PlayPreview() {
  if (!isVisible() || Making()) return;
  const std::optional<MorphVideo> video = Plan();
  if (video) preview_.Play(*video, ShownPalette());
}

void AnimateDialog::showEvent(QShowEvent* event) {
  VideoDialog::showEvent(event);
  PlayPreview();
}

void AnimateDialog::hideEvent(QHideEvent* event) {
  preview_.Stop();
  VideoDialog::hideEvent(event);
}

void AnimateDialog::Start() {
  if (Running()) return;
  const auto [planned, problem] = PlanMorphVideo(Look(), stops_, ChosenMorph());
  if (!planned) {
    SetOutcome(QStringLiteral("Not made: %1").arg(QString::fromStdString(problem)));
    return;
  }
  const std::optional<std::string> writable = WritableVideoPath();
  if (!writable) return;
  const std::string path = *writable;
  // The video takes every core: the preview waits for it.
  preview_.Stop();
  const MorphVideo video = *planned;
  static_assert(kMostVideoFrames <= INT32_MAX, "a progress bar counts in ints");
  JobStarting(static_cast<int>(video.count), QStringLiteral("Making %1...").arg(Path()));
  Progress()->setFormat(QStringLiteral("Starting..."));
  const Palette palette = ShownPalette();
  Job().Start([this, video, path, palette] {
    std::string said;
    MessageSink messages;
    messages.screenLevel = kNormal;
    messages.screen = [&said](const char* text) { said += text; };
    double shownAt = -1;
    const VideoFrames frames{MorphVideoFrames(video), video.width, video.height, 0, video.count - 1};
    const ZoomVideoResult result = WriteVideo(
        path, video.fps, video.quality, frames, ColouredVideoFrames(video.look, palette, RenderMachine{}),
        [this] { return Job().Stopping(); },
        [this, &shownAt](const VideoProgress& p) { TellProgress(p, shownAt); },
        messages);
    const QString text = QString::fromLocal8Bit(said).trimmed();
    QMetaObject::invokeMethod(
        this, [this, result, text, count = video.count] { Finish(result, text, count); }, Qt::QueuedConnection);
  });
}

void AnimateDialog::EnableControls(bool enabled) {
  VideoDialog::EnableControls(enabled);
  loop_->setEnabled(enabled);
  if (enabled && loop_->isChecked()) EaseBox()->setEnabled(false);
}
