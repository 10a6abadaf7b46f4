/*
 * Asks for a zoom video's size, length, rate, smoothing and quality, shows what they would make,
 * and has it written on a worker thread. The controls are where the choices live: SetChoices fills
 * them, Choices reads them back, and both ShowPlan and Start plan the video from that reading.
 * Start hands the worker copies of the plan, path and colours; the worker reports through calls
 * queued to the dialog's thread, ShowProgress while it runs and Finish at its end. Choices that
 * left a file behind go into the LastVideoChoices given to UseChoices.
 */
#include "windowed/picture_windows/video_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSize>
#include <QSpinBox>
#include <algorithm>
#include <array>

#include "engine/files/run_log.h"
#include "engine/map/picture_rows.h"
#include "engine/video/video_frames.h"
#include "engine/video/video_kind.h"
#include "windowed/widgets/prompts.h"

namespace {

struct VideoSize {
  const char* name;
  int32_t width, height;
};

constexpr std::array<VideoSize, 3> kVideoSizes = {{
    {"640 x 360", 640, 360},
    {"1280 x 720 (HD)", 1280, 720},
    {"1920 x 1080 (Full HD)", 1920, 1080},
}};
/// The largest side offered: 8K video.
constexpr int kLargestVideoSide = 7680;
/// The smoothings offered, samples per side (0: none), as ombrith's --aa.
constexpr std::array<int32_t, 4> kSmoothings = {0, 2, 3, 4};
constexpr double kShortestSeconds = 0.1, kLongestSeconds = 36000, kLeastFps = 1, kMostFps = 240;
static_assert(kLongestSeconds <= kMostVideoSeconds && kLeastVideoFps <= kLeastFps &&
                  kMostFps <= kMostVideoFps,
              "the dialog offers only lengths and rates a video may have");
/// Seconds between two updates of the progress bar.
constexpr double kProgressEverySeconds = 0.1;

// One arg call fills both places marked %1: 3 gives "3 x 3 samples a pixel".
QString SmoothingName(int32_t samples) {
  return samples == 0 ? QStringLiteral("Off") : QStringLiteral("%1 x %1 samples a pixel").arg(samples);
}

}  // namespace

VideoDialog::VideoDialog(const PictureText& look, const PictureFrame& opening, const PictureFrame& current,
                         const Palette& palette, Prompts& prompts, QWidget* parent)
    : VideoDialog(Purpose{QStringLiteral("Make Video"),
                          QStringLiteral("A zoom from the picture's own view to the view shown, in the colours shown."),
                          QStringLiteral("zoom.mp4 or zoom.webm")},
                  look, opening, current, palette, prompts, parent) {}

// Builds the controls, then connects them, then fills them in. In that order adding items to the
// lists calls no slot while the controls it reads are still missing.
VideoDialog::VideoDialog(const Purpose& purpose, const PictureText& look, const PictureFrame& opening,
                         const PictureFrame& current, const Palette& palette, Prompts& prompts, QWidget* parent)
    : FileJobDialog(prompts, kSaveVideoDialog, purpose.title, parent), look_(look), opening_(opening),
      current_(current), palette_(palette) {
  auto* about = new QLabel(purpose.about, this);
  about->setWordWrap(true);
  QHBoxLayout* sizeRow = MakeSizeRow(2, kLargestVideoSide);
  // Each preset carries its size as item data: PresetChosen copies it into the boxes, and a size
  // typed is looked up by it.
  for (const VideoSize& size : kVideoSizes)
    Presets()->addItem(QString::fromLatin1(size.name), QSize(size.width, size.height));
  // The window's size only when a video can have it.
  if (current.width % 2 == 0 && current.height % 2 == 0)
    Presets()->addItem(QStringLiteral("The window (%1 x %2)").arg(current.width).arg(current.height),
                       QSize(current.width, current.height));
  // This must stay the last item: a size that matches no preset selects count() - 1. Its invalid
  // QSize tells PresetChosen to leave the boxes alone.
  Presets()->addItem(QStringLiteral("Other size"), QSize());
  // Steps of two keep an even side even; an odd one can still be typed.
  for (QSpinBox* side : {WidthBox(), HeightBox()}) side->setSingleStep(2);
  sizeRow->addStretch(1);
  seconds_ = new QDoubleSpinBox(this);
  seconds_->setRange(kShortestSeconds, kLongestSeconds);
  seconds_->setDecimals(1);
  seconds_->setSuffix(QStringLiteral(" s"));
  fps_ = new QDoubleSpinBox(this);
  fps_->setRange(kLeastFps, kMostFps);
  fps_->setDecimals(2);
  fps_->setSuffix(QStringLiteral(" frames/s"));
  auto* lengthRow = new QHBoxLayout;
  lengthRow->addWidget(seconds_);
  lengthRow->addWidget(new QLabel(QStringLiteral("at"), this));
  lengthRow->addWidget(fps_);
  lengthRow->addStretch(1);
  plan_ = new QLabel(this);
  ease_ = new QCheckBox(QStringLiteral("&Ease in and out (start and end at rest)"), this);
  smoothing_ = new QComboBox(this);
  for (const int32_t samples : kSmoothings) smoothing_->addItem(SmoothingName(samples), samples);
  // The qualities as ombrith's --quality names them, each with its help.
  quality_ = new QComboBox(this);
  for (const VideoQualityRow& row : kVideoQualities) {
    quality_->addItem(QStringLiteral("%1: %2").arg(QLatin1String(row.name), QLatin1String(row.help)),
                      static_cast<int>(row.quality));
  }
  QLineEdit* path = FileLine();
  path->setPlaceholderText(purpose.example);
  path->setMinimumWidth(path->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
  QHBoxLayout* fileRow = MakeFileRow();
  auto* form = new QFormLayout;
  AddSizeRows(form, sizeRow);
  auto* lengthLabel = new QLabel(QStringLiteral("&Length:"), this);
  lengthLabel->setBuddy(seconds_);
  form->addRow(lengthLabel, lengthRow);
  form->addRow(QString(), plan_);
  if (purpose.besideEase == nullptr) {
    form->addRow(QString(), ease_);
  } else {
    // The dialog becomes the parent of the control handed in, and so deletes it with its other
    // children.
    purpose.besideEase->setParent(this);
    auto* easeRow = new QHBoxLayout;
    easeRow->addWidget(ease_);
    easeRow->addWidget(purpose.besideEase);
    easeRow->addStretch(1);
    form->addRow(QString(), easeRow);
    // Tab takes it after Ease, where it stands.
    setTabOrder(ease_, purpose.besideEase);
    setTabOrder(purpose.besideEase, smoothing_);
  }
  form->addRow(QStringLiteral("S&moothing:"), smoothing_);
  form->addRow(QStringLiteral("&Quality:"), quality_);
  AddFileRow(form, fileRow);
  LayOut(about, form, QStringLiteral("&Make"));
  Progress()->setFormat(QString());
  Progress()->setTextVisible(true);

  connect(Presets(), &QComboBox::currentIndexChanged, this, &VideoDialog::PresetChosen);
  for (QSpinBox* side : {WidthBox(), HeightBox()}) {
    connect(side, &QSpinBox::valueChanged, this, [this] {
      // Without the blocker, selecting the matching preset here would run PresetChosen, which sets
      // these same boxes again. Going from 640 x 360 to 1280 x 720, the width changes first: 1280
      // x 360 matches nothing and shows "Other size", then the height brings the match.
      const QSignalBlocker quiet(Presets());
      const int index = Presets()->findData(QSize(WidthBox()->value(), HeightBox()->value()));
      Presets()->setCurrentIndex(index >= 0 ? index : Presets()->count() - 1);
      ShowPlan();
    });
  }
  for (QDoubleSpinBox* box : {seconds_, fps_})
    connect(box, &QDoubleSpinBox::valueChanged, this, &VideoDialog::ShowPlan);
  // Ease and smoothing are not connected: changing them leaves the plan's text as it is.
  connect(quality_, &QComboBox::currentIndexChanged, this, &VideoDialog::ShowPlan);
  VideoChoices defaults;
  defaults.smoothing = look.smoothing;
  SetChoices(defaults);
}

// The worker's job holds this dialog's pointer, so it has to end before the members here are
// destroyed.
VideoDialog::~VideoDialog() { EndJob(); }

void VideoDialog::SetChoices(const VideoChoices& choices) {
  WidthBox()->setValue(choices.width);
  HeightBox()->setValue(choices.height);
  seconds_->setValue(choices.seconds);
  fps_->setValue(choices.fps);
  ease_->setChecked(choices.ease);
  // A smoothing the list lacks is added at its end: 5 becomes "5 x 5 samples a pixel" and is then
  // selected.
  int index = smoothing_->findData(choices.smoothing);
  if (index < 0) {
    // A picture's own smoothing stays offered, whatever it is.
    smoothing_->addItem(SmoothingName(choices.smoothing), choices.smoothing);
    index = smoothing_->count() - 1;
  }
  smoothing_->setCurrentIndex(index);
  // findData gives -1 for a quality not in the list; the first one is then taken.
  quality_->setCurrentIndex(std::max(0, quality_->findData(static_cast<int>(choices.quality))));
  // Called outright, as a box set to the value it already holds sends no signal.
  ShowPlan();
}

VideoChoices VideoDialog::Choices() const {
  VideoChoices choices;
  choices.width = WidthBox()->value();
  choices.height = HeightBox()->value();
  choices.seconds = seconds_->value();
  choices.fps = fps_->value();
  choices.ease = ease_->isChecked();
  choices.smoothing = smoothing_->currentData().toInt();
  choices.quality = static_cast<VideoQuality>(quality_->currentData().toInt());
  return choices;
}

// The pointer is kept even when no video has been made yet, since Finish records into it later. It
// is not owned and must outlive its use here; null turns recording off.
void VideoDialog::UseChoices(LastVideoChoices* last) {
  last_ = last;
  if (last == nullptr || !last->made) return;
  VideoChoices choices = last->choices;
  // A picture with a smoothing of its own keeps it; only one without takes the last video's.
  if (look_.smoothing > 0) choices.smoothing = look_.smoothing;
  SetChoices(choices);
  OfferFolder(last->folder);
}

QString VideoDialog::ProgressText() const { return Progress()->text(); }

void VideoDialog::PresetChosen(int index) {
  // The size is copied before the boxes change, because setting the width alone may already move
  // the selection to "Other size".
  const QSize size = Presets()->itemData(index).toSize();
  if (!size.isValid()) return;  // the sizes typed stay
  WidthBox()->setValue(size.width());
  HeightBox()->setValue(size.height());
}

// Plans the video from the controls as they stand and describes it; when no video can be planned,
// the reason takes the description's place.
void VideoDialog::ShowPlan() {
  const auto [video, problem] = PlanViewerVideo(look_, opening_, current_, Choices());
  if (!video) {
    plan_->setText(QString::fromStdString(problem));
    return;
  }
  const ZoomFrames& frames = video->frames;
  // The zoom is the ratio of the two frames' widths. From 4 wide to 0.004 wide it is 1000, shown
  // as "in 1000 x"; the other way round it is 0.001, shown by its inverse as "out 1000 x".
  const double depth = (frames.start.right - frames.start.left) / (frames.end.right - frames.end.left);
  const QString zoom = depth >= 1 ? QStringLiteral("in %1 x").arg(depth, 0, 'g', 4)
                                  : QStringLiteral("out %1 x").arg(1 / depth, 0, 'g', 4);
  plan_->setText(QStringLiteral("%1 frames, zooming %2").arg(frames.count).arg(zoom));
}

void VideoDialog::SetPlanText(const QString& text) { plan_->setText(text); }

// Passes progress on to the dialog's thread, leaving out updates that come within
// kProgressEverySeconds of the last one shown. The caller keeps shownAt between calls; a negative
// value means none was shown yet. The last frame is let through whatever the time.
void VideoDialog::TellProgress(const VideoProgress& p, double& shownAt) {
  if (shownAt >= 0 && p.done < p.total && p.seconds - shownAt < kProgressEverySeconds) return;
  shownAt = p.seconds;
  QMetaObject::invokeMethod(
      this, [this, p] { ShowProgress(p); }, Qt::QueuedConnection);
}

void VideoDialog::EnableControls(bool enabled) {
  FileJobDialog::EnableControls(enabled);
  for (QWidget* control : std::initializer_list<QWidget*>{seconds_, fps_, ease_, smoothing_, quality_})
    control->setEnabled(enabled);
}

std::optional<std::string> VideoDialog::WritableVideoPath() {
  const QString notMade = QStringLiteral("Not made");
  if (!FileNamed(notMade)) return std::nullopt;
  const std::string path = QFile::encodeName(Path()).toStdString();
  // The ending is checked before the question about replacing a file, so nobody is asked about a
  // name that is then refused.
  if (!VideoKindOfName(path)) {
    SetOutcome(QStringLiteral("Not made: the file's name must end in .mp4 (H.264) or .webm (VP9)."));
    return std::nullopt;
  }
  if (!MayReplaceFile(notMade)) return std::nullopt;
  return path;
}

void VideoDialog::Start() {
  if (Running()) return;
  // Planned anew before a file is asked for: choices that make no video end here with the reason.
  const auto [video, problem] = PlanViewerVideo(look_, opening_, current_, Choices());
  if (!video) {
    SetOutcome(QStringLiteral("Not made: %1").arg(QString::fromStdString(problem)));
    return;
  }
  const std::optional<std::string> writable = WritableVideoPath();
  if (!writable) return;
  const std::string path = *writable;
  const ViewerVideo job = *video;
  static_assert(kMostVideoFrames <= INT32_MAX, "a progress bar counts in ints");
  // The frame count is the bar's maximum, so ShowProgress can set the number of frames done as its
  // value; the assertion above keeps the cast from overflowing.
  JobStarting(static_cast<int>(job.frames.count), QStringLiteral("Making %1...").arg(Path()));
  Progress()->setFormat(QStringLiteral("Starting..."));
  const Palette palette = palette_;
  // The job, path and palette are captured by value, so the worker reads its own copies and not
  // the dialog's members.
  Job().Start([this, job, path, palette] {
    std::string said;
    MessageSink messages;
    messages.screenLevel = kNormal;
    // Messages are gathered as text for Finish, which shows them if the video fails.
    messages.screen = [&said](const char* text) { said += text; };
    // Starting one interval below zero lets the first update through even at 0 seconds: 0 - (-0.1)
    // is not less than 0.1.
    double shownAt = -kProgressEverySeconds;
    const ZoomVideoResult result = WriteZoomVideo(
        path, job.fps, job.quality, job.frames, ColouredFrames(job.look, palette, RenderMachine{}),
        [this] { return Job().Stopping(); },
        [this, &shownAt](const VideoProgress& p) {
          if (p.done < p.total && p.seconds - shownAt < kProgressEverySeconds) return;
          shownAt = p.seconds;
          QMetaObject::invokeMethod(
              this, [this, p] { ShowProgress(p); }, Qt::QueuedConnection);
        },
        messages);
    const QString text = QString::fromLocal8Bit(said).trimmed();
    // Queued after the progress updates to the same dialog, so it is delivered after them.
    QMetaObject::invokeMethod(
        this, [this, result, text, count = job.frames.count] { Finish(result, text, count); },
        Qt::QueuedConnection);
  });
}

void VideoDialog::ShowProgress(const VideoProgress& p) {
  // An update delivered when no job is running would write over what the bar shows of the outcome.
  if (!Running()) return;
  Progress()->setValue(static_cast<int>(p.done));
  // The percent sign before the comma stays as it is: QProgressBar replaces only %p, %v and %m in
  // a format.
  Progress()->setFormat(QStringLiteral("Frame %1 of %2, %3%, %4 left")
                            .arg(p.done)
                            .arg(p.total)
                            .arg(100 * p.done / p.total)
                            .arg(QString::fromStdString(ClockText(p.SecondsLeft()))));
}

// Tells four endings apart: whole; stopped with some frames encoded, where the file is kept;
// stopped before the first; and failed. Stopped after 120 of 300 frames, the bar reads "Frame 120
// of 300".
void VideoDialog::Finish(const ZoomVideoResult& result, const QString& messages, int64_t count) {
  JobEnded();
  QProgressBar* progress = Progress();
  const QString path = Path();
  const bool whole = result.error.empty() && !result.stopped;
  const bool kept = result.error.empty() && result.stopped && result.encoded > 0;
  if (whole) {
    progress->setValue(progress->maximum());
    progress->setFormat(QStringLiteral("%1 frames").arg(count));
    SetOutcome(QStringLiteral("Saved %1.").arg(path));
  } else if (kept) {
    progress->setFormat(QStringLiteral("Frame %1 of %2").arg(result.encoded).arg(count));
    SetOutcome(QStringLiteral("Cancelled: %1 holds the first %2 of %3 frames, and plays.")
                   .arg(path)
                   .arg(result.encoded)
                   .arg(count));
  } else if (result.error.empty()) {
    progress->setValue(0);
    progress->setFormat(QString());
    SetOutcome(QStringLiteral("Cancelled before the first frame: nothing was written."));
  } else {
    progress->setValue(0);
    progress->setFormat(QString());
    QString why = messages;
    // The prefix is 7 characters long, its space included. "Error: disk full" becomes "Disk full";
    // with no message gathered, the result's own error is used.
    if (why.startsWith(QStringLiteral("Error: "))) why.remove(0, 7);
    if (why.isEmpty()) why = QString::fromStdString(result.error);
    if (!why.isEmpty()) why[0] = why[0].toUpper();
    SetOutcome(QStringLiteral("Could not make %1: nothing was written.\n%2").arg(path, why));
  }
  // A cancelled video that kept its frames is recorded too; a failure leaves the last choices
  // untouched.
  if ((whole || kept) && last_ != nullptr) {
    last_->made = true;
    last_->choices = Choices();
    last_->folder = QFileInfo(path).absolutePath();
  }
  emit VideoEnded(whole, whole || kept ? result.encoded : 0);
  // Only a whole video closes the dialog, after the signal is sent; otherwise it stays open with
  // the outcome to read.
  if (whole) accept();
}
