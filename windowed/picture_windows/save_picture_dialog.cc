/*
 * Lets the user pick a size, smoothing and file, then writes the picture as a PNG on the job's
 * thread. The size boxes hold the real size: a preset writes into them, and any change in them
 * selects the matching preset again. Start copies everything the job needs before launching it;
 * the job reports progress and its result back through queued calls, and Finish runs on the
 * dialog's thread. Choices are recorded only after a successful save, and UseChoices puts them
 * back into a later dialog.
 */
#include "windowed/picture_windows/save_picture_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <array>
#include <optional>

#include "engine/map/picture_rows.h"
#include "program_version.h"
#include "windowed/parameters/app_settings.h"
#include "windowed/pictures/picture_save.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/widgets/prompts.h"

namespace {

/// The settings key of the folder saves go to.
constexpr const char* kSaveFolderSetting = "save_picture.folder";

// Width 0 stands for the window's size, filled in where it is used; a negative width leaves the
// size boxes alone. Positions matter: the constructor starts from entry 0, PresetOf falls back to
// the last entry, and SaveChoices keeps a preset by its index.
constexpr std::array<SizePreset, 10> kSizePresets = {{
    {"The window", 0, 0},
    {"Screen 1920 x 1080", 1920, 1080},
    {"Screen 2560 x 1440", 2560, 1440},
    {"Screen 3840 x 2160", 3840, 2160},
    {"Print 10 x 15 cm, 300 dpi (1800 x 1200)", 1800, 1200},
    {"Print A4, 300 dpi (3508 x 2480)", 3508, 2480},
    {"Print A3, 300 dpi (4961 x 3508)", 4961, 3508},
    {"Poster A2, 300 dpi (7016 x 4961)", 7016, 4961},
    {"Poster A1, 300 dpi (9933 x 7016)", 9933, 7016},
    {"Other size", -1, -1},
}};

/// The preset of a size; the last ("Other size") when none has it.
int PresetOf(int32_t width, int32_t height, const PictureFrame& window) {
  // Stops before the last entry, whose -1 is no real size. The first match wins, so with a window
  // of 1920 x 1080 that size gives index 0 rather than 1.
  for (size_t i = 0; i + 1 < kSizePresets.size(); ++i) {
    const int32_t w = kSizePresets[i].width == 0 ? window.width : kSizePresets[i].width;
    const int32_t h = kSizePresets[i].width == 0 ? window.height : kSizePresets[i].height;
    if (w == width && h == height) return static_cast<int>(i);
  }
  return static_cast<int>(kSizePresets.size()) - 1;
}
constexpr int kLargestSide = 30000;

}  // namespace

SavePictureDialog::SavePictureDialog(const PictureText& view, const Palette& palette, Prompts& prompts,
                                     QWidget* parent)
    : FileJobDialog(prompts, kSavePictureDialog, QStringLiteral("Save Picture"), parent), view_(view),
      palette_(palette) {
  QHBoxLayout* sizeRow = MakeSizeRow(1, kLargestSide);
  for (const SizePreset& preset : kSizePresets) {
    Presets()->addItem(preset.width == 0 ? QStringLiteral("%1 (%2 x %3)")
                                               .arg(QString::fromLatin1(preset.name))
                                               .arg(view.frame.width)
                                               .arg(view.frame.height)
                                         : QString::fromLatin1(preset.name));
  }
  smooth_ = new QCheckBox(QStringLiteral("S&mooth with"), this);
  samples_ = new QSpinBox(this);
  samples_->setRange(1, kMostSmoothing);
  samples_->setValue(kDefaultSmoothing);
  samples_->setSuffix(QStringLiteral(" x samples per side"));
  auto* smoothRow = new QHBoxLayout;
  smoothRow->addWidget(smooth_);
  smoothRow->addWidget(samples_, 1);
  QHBoxLayout* fileRow = MakeFileRow();
  auto* form = new QFormLayout;
  AddSizeRows(form, sizeRow);
  form->addRow(QString(), smoothRow);
  AddFileRow(form, fileRow);
  LayOut(nullptr, form, QStringLiteral("&Save"));

  connect(Presets(), &QComboBox::currentIndexChanged, this, &SavePictureDialog::PresetChosen);
  connect(smooth_, &QCheckBox::toggled, samples_, &QWidget::setEnabled);
  for (QSpinBox* side : {WidthBox(), HeightBox()}) {
    connect(side, &QSpinBox::valueChanged, this, [this] {
      // Without the blocker, selecting the matching preset would run PresetChosen and write the
      // size boxes from inside their own change. Going from 1920 x 1080 to 2560 x 1440 passes
      // through 2560 x 1080, normally "Other size", until the height follows and index 2 is
      // selected again.
      const QSignalBlocker quiet(Presets());
      Presets()->setCurrentIndex(PresetOf(WidthBox()->value(), HeightBox()->value(), view_.frame));
    });
  }
  samples_->setEnabled(false);
  // Filling the list made entry 0 current before the signal was connected, so its size has to be
  // set by hand.
  PresetChosen(0);
}

// The job's function uses this object, so the job is ended while the derived part still exists.
SavePictureDialog::~SavePictureDialog() { EndJob(); }

void SavePictureDialog::SetSize(int32_t width, int32_t height) {
  WidthBox()->setValue(width);
  HeightBox()->setValue(height);
}

void SavePictureDialog::SetSmoothing(int32_t samples) {
  smooth_->setChecked(samples > 0);
  if (samples > 0) samples_->setValue(samples);
}

void SavePictureDialog::UseChoices(SaveChoices* choices) {
  choices_ = choices;
  if (choices == nullptr) return;
  // The folder may be the last session's, before any save of this one.
  OfferFolder(choices->folder);
  if (!choices->made) return;
  // The index must be a valid position in kSizePresets, as the next line uses it unchecked.
  Presets()->setCurrentIndex(choices->preset);  // sets the size of a preset
  // "Other size" carries no size of its own, so the recorded one is put back. With 640 x 480
  // recorded, PresetChosen returns early and these two values fill the boxes.
  if (kSizePresets[static_cast<size_t>(choices->preset)].width < 0) SetSize(choices->width, choices->height);
  SetSmoothing(choices->smoothing);
}

void SavePictureDialog::RecordChoices() {
  if (choices_ == nullptr) return;
  choices_->made = true;
  choices_->preset = Presets()->currentIndex();
  choices_->width = WidthBox()->value();
  choices_->height = HeightBox()->value();
  // 0 records that smoothing was off; SetSmoothing reads it back as an unchecked box and leaves
  // the sample count alone.
  choices_->smoothing = smooth_->isChecked() ? samples_->value() : 0;
  choices_->folder = QFileInfo(Path()).absolutePath();
  if (!choices_->settingsPath.empty())
    StoreAppSettings(choices_->settingsPath,
                     {{kSaveFolderSetting, QFile::encodeName(choices_->folder).toStdString()}});
}

// Only the folder is read from the settings; the other choices keep the defaults of SaveChoices,
// and RecordChoices later writes the folder back to the same path.
SaveChoices RememberedSaveChoices(const std::string& settingsPath) {
  SaveChoices choices;
  choices.settingsPath = settingsPath;
  const std::optional<std::string> folder = AppSettings::Read(settingsPath).Value(kSaveFolderSetting);
  if (folder) choices.folder = QFile::decodeName(QByteArray::fromStdString(*folder));
  return choices;
}

void SavePictureDialog::PresetChosen(int index) {
  const SizePreset& preset = kSizePresets[static_cast<size_t>(index)];
  if (preset.width < 0) return;  // the sizes typed stay
  if (preset.width == 0) {
    SetSize(view_.frame.width, view_.frame.height);
  } else {
    SetSize(preset.width, preset.height);
  }
}

PictureText SavePictureDialog::Picture() const {
  // Another size shows the same centre at the same pixel shape, and at
  // least all of the window's view.
  PictureText picture = view_;
  picture.frame = Resized(view_.frame, WidthBox()->value(), HeightBox()->value());
  picture.smoothing = smooth_->isChecked() ? samples_->value() : 0;
  picture.seed.reset();
  picture.software = std::string("drovik ") + kProgramVersion;
  return picture;
}

void SavePictureDialog::EnableControls(bool enabled) {
  FileJobDialog::EnableControls(enabled);
  smooth_->setEnabled(enabled);
  // Depends on the check box too; otherwise the end of a job would enable the sample count with
  // smoothing off.
  samples_->setEnabled(enabled && smooth_->isChecked());
}

void SavePictureDialog::Start() {
  if (Running()) return;
  const QString notSaved = QStringLiteral("Not saved");
  if (!FileNamed(notSaved)) {
    FileLine()->end(false);
    return;
  }
  // Asked only once the name is known to be usable, and before JobStarting, so a No leaves the
  // dialog as it was.
  if (!MayReplaceFile(notSaved)) return;
  const PictureText picture = Picture();
  const std::string path = QFile::encodeName(Path()).toStdString();
  JobStarting(picture.frame.height, QStringLiteral("Saving..."));
  // A local copy, so that the job holds its own palette, as it does the picture and path, and
  // reads no widget or member for them.
  const Palette palette = palette_;
  Job().Start([this, picture, path, palette] {
    // Limits how often the bar is updated. A height of 2480 gives a step of 12, so about 206
    // updates, the last at row 2472; heights under 400 give a step of 1.
    const int32_t step = picture.frame.height / 200 > 0 ? picture.frame.height / 200 : 1;
    const PictureSaveResult result =
        SavePngPicture(path, picture, palette, RenderMachine{}, [this, step](int32_t row) {
          if ((row + 1) % step == 0) {
            // Widgets may be touched only on their own thread, so the new value is queued there
            // instead of being set from the job.
            QMetaObject::invokeMethod(
                this, [this, row] { Progress()->setValue(row + 1); }, Qt::QueuedConnection);
          }
          // Asked at each row reported, so a cancel takes effect during the save and not only at
          // its end.
          return !Job().Stopping();
        });
    QMetaObject::invokeMethod(
        this, [this, result] { Finish(result.written, result.cancelled); }, Qt::QueuedConnection);
  });
}

void SavePictureDialog::Finish(bool written, bool cancelled) {
  JobEnded();
  QProgressBar* progress = Progress();
  if (written) {
    // Done before SaveEnded is emitted and the dialog closes, so whoever reacts to either finds
    // the new choices.
    RecordChoices();
    progress->setValue(progress->maximum());
    SetOutcome(QStringLiteral("Saved %1.").arg(Path()));
  } else if (cancelled || Job().Stopping()) {
    progress->setValue(0);
    SetOutcome(QStringLiteral("Cancelled: nothing was written."));
  } else {
    progress->setValue(0);
    SetOutcome(QStringLiteral("Could not write %1: nothing was written.").arg(Path()));
  }
  // Sent for every outcome. Only a written file closes the dialog; after a cancel or failure it
  // stays open with its settings for another try.
  emit SaveEnded(written);
  if (written) accept();
}
