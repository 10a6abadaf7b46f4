#include "windowed/picture_windows/save_picture_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <optional>

#include "engine/picture_rows.h"
#include "program_version.h"
#include "windowed/parameters/app_settings.h"
#include "windowed/pictures/picture_save.h"
#include "windowed/pictures/view_geometry.h"
#include "windowed/widgets/prompts.h"

namespace {

/// The settings key of the folder saves go to.
constexpr const char* kSaveFolderSetting = "save_picture.folder";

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
    : QDialog(parent), view_(view), palette_(palette), prompts_(prompts),
      file_(this, prompts, kSavePictureDialog) {
  setWindowTitle(QStringLiteral("Save Picture"));
  presets_ = new QComboBox(this);
  for (const SizePreset& preset : kSizePresets) {
    presets_->addItem(preset.width == 0 ? QStringLiteral("%1 (%2 x %3)")
                                              .arg(QString::fromLatin1(preset.name))
                                              .arg(view.frame.width)
                                              .arg(view.frame.height)
                                        : QString::fromLatin1(preset.name));
  }
  width_ = new QSpinBox(this);
  height_ = new QSpinBox(this);
  for (QSpinBox* side : {width_, height_}) {
    side->setRange(1, kLargestSide);
    side->setSuffix(QStringLiteral(" px"));
  }
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(width_);
  sizeRow->addWidget(new QLabel(QStringLiteral("x"), this));
  sizeRow->addWidget(height_);
  smooth_ = new QCheckBox(QStringLiteral("S&mooth with"), this);
  samples_ = new QSpinBox(this);
  samples_->setRange(1, kMostSmoothing);
  samples_->setValue(kDefaultSmoothing);
  samples_->setSuffix(QStringLiteral(" x samples per side"));
  auto* smoothRow = new QHBoxLayout;
  smoothRow->addWidget(smooth_);
  smoothRow->addWidget(samples_, 1);
  path_ = file_.Line();
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(path_, 1);
  pathRow->addWidget(browse_);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Si&ze:"), presets_);
  form->addRow(QString(), sizeRow);
  form->addRow(QString(), smoothRow);
  auto* pathLabel = new QLabel(QStringLiteral("&File:"), this);
  pathLabel->setBuddy(path_);
  form->addRow(pathLabel, pathRow);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  outcome_ = new QLabel(this);
  outcome_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  save_ = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  save_->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(progress_);
  layout->addWidget(outcome_);
  layout->addWidget(buttons);

  connect(presets_, &QComboBox::currentIndexChanged, this, &SavePictureDialog::PresetChosen);
  connect(smooth_, &QCheckBox::toggled, samples_, &QWidget::setEnabled);
  for (QSpinBox* side : {width_, height_}) {
    connect(side, &QSpinBox::valueChanged, this, [this] {
      const QSignalBlocker quiet(presets_);
      presets_->setCurrentIndex(PresetOf(width_->value(), height_->value(), view_.frame));
    });
  }
  connect(browse_, &QPushButton::clicked, this, [this] { file_.Browse(this); });
  connect(save_, &QPushButton::clicked, this, &SavePictureDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, &SavePictureDialog::reject);
  samples_->setEnabled(false);
  PresetChosen(0);
}

SavePictureDialog::~SavePictureDialog() = default;

void SavePictureDialog::SetSize(int32_t width, int32_t height) {
  width_->setValue(width);
  height_->setValue(height);
}

void SavePictureDialog::SetSmoothing(int32_t samples) {
  smooth_->setChecked(samples > 0);
  if (samples > 0) samples_->setValue(samples);
}

void SavePictureDialog::SetPath(const QString& path) { file_.SetPath(path); }

void SavePictureDialog::UseChoices(SaveChoices* choices) {
  choices_ = choices;
  if (choices == nullptr) return;
  // The folder may be the last session's, before any save of this one.
  if (!choices->folder.isEmpty())
    SetPath(choices->folder.endsWith('/') ? choices->folder : choices->folder + '/');
  if (!choices->made) return;
  presets_->setCurrentIndex(choices->preset);  // sets the size of a preset
  if (kSizePresets[static_cast<size_t>(choices->preset)].width < 0) SetSize(choices->width, choices->height);
  SetSmoothing(choices->smoothing);
}

void SavePictureDialog::RecordChoices() {
  if (choices_ == nullptr) return;
  choices_->made = true;
  choices_->preset = presets_->currentIndex();
  choices_->width = width_->value();
  choices_->height = height_->value();
  choices_->smoothing = smooth_->isChecked() ? samples_->value() : 0;
  choices_->folder = QFileInfo(path_->text()).absolutePath();
  if (!choices_->settingsPath.empty())
    StoreAppSettings(choices_->settingsPath,
                     {{kSaveFolderSetting, QFile::encodeName(choices_->folder).toStdString()}});
}

SaveChoices RememberedSaveChoices(const std::string& settingsPath) {
  SaveChoices choices;
  choices.settingsPath = settingsPath;
  const std::optional<std::string> folder = AppSettings::Read(settingsPath).Value(kSaveFolderSetting);
  if (folder) choices.folder = QFile::decodeName(QByteArray::fromStdString(*folder));
  return choices;
}

QString SavePictureDialog::Outcome() const { return outcome_->text(); }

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
  picture.frame = Resized(view_.frame, width_->value(), height_->value());
  picture.smoothing = smooth_->isChecked() ? samples_->value() : 0;
  picture.seed.reset();
  picture.software = std::string("drovik ") + kProgramVersion;
  return picture;
}

void SavePictureDialog::EnableControls(bool enabled) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{presets_, width_, height_, smooth_, path_, browse_, save_}) {
    control->setEnabled(enabled);
  }
  samples_->setEnabled(enabled && smooth_->isChecked());
}

void SavePictureDialog::Start() {
  if (job_.Running()) return;
  if (!file_.NamesAFile()) file_.Browse(this);
  if (!file_.NamesAFile()) {
    outcome_->setText(
        QStringLiteral("Not saved: no file is named. Type the file's name (after its folder), or choose "
                       "Browse..."));
    path_->setFocus();
    path_->end(false);
    return;
  }
  if (!file_.MayReplace(this)) {
    outcome_->setText(QStringLiteral("Not saved: %1 is left as it was.").arg(path_->text()));
    return;
  }
  const PictureText picture = Picture();
  const std::string path = QFile::encodeName(path_->text()).toStdString();
  EnableControls(false);
  progress_->setRange(0, picture.frame.height);
  progress_->setValue(0);
  outcome_->setText(QStringLiteral("Saving..."));
  const Palette palette = palette_;
  job_.Start([this, picture, path, palette] {
    const int32_t step = picture.frame.height / 200 > 0 ? picture.frame.height / 200 : 1;
    const PictureSaveResult result =
        SavePngPicture(path, picture, palette, RenderMachine{}, [this, step](int32_t row) {
          if ((row + 1) % step == 0) {
            QMetaObject::invokeMethod(
                this, [this, row] { progress_->setValue(row + 1); }, Qt::QueuedConnection);
          }
          return !job_.Stopping();
        });
    QMetaObject::invokeMethod(
        this, [this, result] { Finish(result.written, result.cancelled); }, Qt::QueuedConnection);
  });
}

void SavePictureDialog::Finish(bool written, bool cancelled) {
  job_.Finish();
  EnableControls(true);
  if (written) {
    RecordChoices();
    progress_->setValue(progress_->maximum());
    outcome_->setText(QStringLiteral("Saved %1.").arg(path_->text()));
  } else if (cancelled || job_.Stopping()) {
    progress_->setValue(0);
    outcome_->setText(QStringLiteral("Cancelled: nothing was written."));
  } else {
    progress_->setValue(0);
    outcome_->setText(QStringLiteral("Could not write %1: nothing was written.").arg(path_->text()));
  }
  emit SaveEnded(written);
  if (written) accept();
}

void SavePictureDialog::Cancel() {
  if (job_.Running()) job_.Stop();
}

void SavePictureDialog::reject() {
  // While a save lasts, Cancel and Esc stop it; the dialog stays to say so.
  if (job_.Running()) {
    Cancel();
    return;
  }
  QDialog::reject();
}
