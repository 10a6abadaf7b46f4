#include "windowed/form/main_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "engine/finds/engine.h"
#include "windowed/form/about_dialog.h"
#include "windowed/form/data_exchange.h"
#include "windowed/form/mnemonic_cycle.h"
#include "windowed/parameters/app_settings.h"
#include "windowed/parameters/parameter_set.h"
#include "windowed/parameters/settings_copy.h"
#include "windowed/picture_windows/gallery_window.h"
#include "windowed/pictures/form_picture.h"
#include "windowed/run/generation.h"
#include "windowed/run/status_window.h"
#include "windowed/widgets/dialog_units.h"
#include "windowed/widgets/program_icon.h"
#include "windowed/widgets/prompts.h"

namespace {

using Growth = DialogUnits::Growth;

/// The form's size in dialog units.
constexpr int kFormWidthUnits = 292;
constexpr int kFormHeightUnits = 274;
/// Room kept between the controls and the window's edge when a wide font
/// makes a control grow past the form's size.
constexpr int kEdgeUnits = 5;

constexpr const char* kQuitQuestion = "Fractal Generation Complete, Quit?";
constexpr const char* kColormapNote =
    "The colormap files are in the same format as the .map files used by winfract.  Each "
    "line contains the rgb values for the color separated by whitespace.";

std::string FileName(const QString& path) { return QFile::encodeName(path).toStdString(); }

/// Options begin with "/" or "-". A full path begins with "/" as well, so an
/// argument with a further "/" in it, or naming an existing file, is a path.
bool IsOption(const QString& argument) {
  if (argument.startsWith('-')) return true;
  if (!argument.startsWith('/')) return false;
  return argument.indexOf('/', 1) < 0 && !QFileInfo(argument).isFile();
}

/// The option letter of an option argument; only the second character counts.
QChar OptionLetter(const QString& option) { return option.size() > 1 ? option[1].toUpper() : QChar(); }

bool IsQuitOption(const QString& argument) { return IsOption(argument) && OptionLetter(argument) == 'Q'; }

}  // namespace

MainDialog::MainDialog(Generation& runs, const PictureWindowParts& parts, const QStringList& arguments,
                       QWidget* parent)
    : QDialog(parent), runs_(runs), parts_(parts), arguments_(arguments) {
  setWindowTitle(QStringLiteral("Ombrith for Windows"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  CreateControls();
}

/// The gallery is a window of its own, not the dialog's child, so it goes
/// with the dialog here.
MainDialog::~MainDialog() { delete gallery_.data(); }

void MainDialog::CreateControls() {
  const DialogUnits units(font());
  // Controls are made in the form's order, which is also the order of the
  // Tab key; texts with a mnemonic hand the focus to the control after them.
  QLabel* pendingLabel = nullptr;
  auto label = [&](const char* text, int x, int y, int w, int h) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    units.Place(l, x, y, w, h, Growth::kRight);
    pendingLabel = l;
    return l;
  };
  auto buddy = [&](QWidget* control) {
    if (pendingLabel != nullptr && pendingLabel->text().contains('&')) pendingLabel->setBuddy(control);
    pendingLabel = nullptr;
  };
  auto edit = [&](int id, int x, int y, int w, int h, Qt::Alignment align) {
    auto* e = new QLineEdit(this);
    e->setObjectName(ControlName(id));
    e->setAlignment(align | Qt::AlignVCenter);
    units.Place(e, x, y, w, h, Growth::kNone);
    buddy(e);
    return e;
  };
  auto check = [&](int id, const char* text, int x, int y, int w, int h) {
    auto* c = new QCheckBox(QString::fromLatin1(text), this);
    c->setObjectName(ControlName(id));
    units.Place(c, x, y, w, h, Growth::kRight);
    return c;
  };
  auto button = [&](int id, const char* text, int x, int y, int w, int h) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(ControlName(id));
    units.Place(b, x, y, w, h, Growth::kBothSides);
    return b;
  };
  auto levelList = [&](int id, int x, int y, int w) {
    auto* c = new QComboBox(this);
    c->setObjectName(ControlName(id));
    c->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    // The closed list is one line high; the template's height is the
    // height of the list when dropped.
    units.Place(c, x, y, w, 12, Growth::kBothSides);
    buddy(c);
    return c;
  };

  label("&Top", 81, 20, 14, 8);
  topEdit_ = edit(kIdTopBound, 65, 31, 50, 14, Qt::AlignHCenter);
  label("L&eft", 50, 50, 13, 8);
  leftEdit_ = edit(kIdLeftBound, 15, 60, 50, 14, Qt::AlignRight);
  label("Rig&ht", 115, 50, 18, 8);
  rightEdit_ = edit(kIdRightBound, 115, 60, 50, 14, Qt::AlignLeft);
  label("&Bottom", 80, 75, 23, 8);
  bottomEdit_ = edit(kIdBottomBound, 65, 86, 50, 14, Qt::AlignHCenter);
  label("&Width", 185, 25, 20, 8);
  widthEdit_ = edit(kIdWidth, 185, 34, 40, 14, Qt::AlignLeft);
  label("&Height", 241, 25, 22, 8);
  heightEdit_ = edit(kIdHeight, 241, 34, 40, 14, Qt::AlignLeft);
  matlabBox_ = check(kIdMatlabBox, "Generate &Matlab Output", 175, 65, 92, 10);
  infoBox_ = check(kIdInfoBox, "Generate &Info File(s)", 175, 85, 79, 10);
  randomBox_ = check(kIdRandomBox, "Generate &Random Fractals", 10, 110, 101, 10);
  limitBox_ = check(kIdLimitBox, "Limit N&umber of Generated Fractals", 125, 110, 127, 10);
  label("Specific Fr&actal", 10, 126, 50, 8);
  specificEdit_ = edit(kIdSpecificFractal, 10, 135, 110, 14, Qt::AlignLeft);
  label("Maximum &Number to Generate", 125, 125, 96, 8);
  maximumEdit_ = edit(kIdMaximumNumber, 125, 135, 50, 14, Qt::AlignLeft);
  outputToFileBox_ = check(kIdOutputToFileBox, "Output To S&pecific File", 10, 155, 88, 10);
  label("&Output File", 10, 170, 35, 8);
  outputEdit_ = edit(kIdOutputFile, 10, 180, 105, 14, Qt::AlignLeft);
  QPushButton* browseOutput = button(kIdBrowseOutput, "&Browse...", 120, 180, 50, 14);
  label("&Disk", 195, 165, 15, 8);
  diskList_ = levelList(kIdDiskLevel, 195, 175, 25);
  label("S&creen", 225, 165, 24, 8);
  screenList_ = levelList(kIdScreenLevel, 225, 175, 25);
  colormapBox_ = check(kIdColormapBox, "Use Custom Colormap", 10, 200, 85, 10);
  label("Colormap file", 10, 215, 41, 8);
  colormapEdit_ = edit(kIdColormapFile, 10, 225, 105, 14, Qt::AlignLeft);
  QPushButton* browseColormap = button(kIdBrowseColormap, "Browse...", 120, 225, 50, 14);
  QPushButton* load = button(kIdLoadParameterSet, "&Load Parameter Set", 5, 255, 75, 14);
  QPushButton* save = button(kIdSaveParameterSet, "&Save Parameter Set", 85, 255, 75, 14);
  QPushButton* quit = button(kIdQuit, "&Quit", 178, 255, 50, 14);
  QPushButton* generate = button(kIdGenerate, "&Generate!", 233, 255, 50, 14);
  generate->setDefault(true);
  // Made last, so that it comes last in the Tab order; in the free room
  // right of "Output To Specific File", above the first Browse button. Every
  // letter of its text is another control's mnemonic already, so it has none.
  QPushButton* pictures = button(kIdPictures, kPicturesButtonText, 120, 154, 50, 14);
  // Made after it, last in the Tab order; below the form's other choices of
  // what a run writes, above the row of the random and limit boxes.
  pngBox_ = check(kIdPngBox, kPngBoxText, 175, 97, 92, 10);

  // Group frames lie beneath the controls they surround, so that they
  // never take a click meant for one of them.
  auto group = [&](const char* title, int x, int y, int w, int h) {
    auto* g = new QGroupBox(QString::fromLatin1(title), this);
    g->setGeometry(units.ToPixels(x, y, w, h));
    g->lower();
  };
  group("Bounds", 10, 10, 160, 95);
  group("Size", 175, 10, 110, 45);
  group("Logging Levels", 190, 150, 65, 44);
  label("X", 231, 39, 8, 8);
  pendingLabel = nullptr;
  auto* note = new QLabel(QString::fromLatin1(kColormapNote), this);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  units.Place(note, 175, 205, 105, 40, Growth::kDown);

  QSize size = units.ToPixels(0, 0, kFormWidthUnits, kFormHeightUnits).size();
  const QRect edge = units.ToPixels(0, 0, kEdgeUnits, kEdgeUnits);
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    size = size.expandedTo(
        QSize(child->geometry().right() + edge.width(), child->geometry().bottom() + edge.height()));
  }
  setFixedSize(size);
  // Alt+H (Right, Height) and Alt+B (Bottom, Browse) are shared.
  new MnemonicCycle(this);

  connect(generate, &QPushButton::clicked, this, &MainDialog::OnOK);
  connect(quit, &QPushButton::clicked, this, &MainDialog::OnCancel);
  connect(save, &QPushButton::clicked, this, &MainDialog::OnSaveParameterSet);
  connect(load, &QPushButton::clicked, this, &MainDialog::OnLoadParameterSet);
  connect(browseOutput, &QPushButton::clicked, this, &MainDialog::OnBrowseOutputFile);
  connect(browseColormap, &QPushButton::clicked, this, &MainDialog::OnBrowseColormapFile);
  connect(pictures, &QPushButton::clicked, this, &MainDialog::OnPictures);
  // Clicked, not toggled: only the user's choice is remembered.
  connect(pngBox_, &QCheckBox::clicked, this, &MainDialog::RememberPngChoice);
}

void MainDialog::RememberPngChoice(bool png) {
  const std::string path = AppSettingsPath();
  if (!StoreAppSettings(path, {{kPngSetting, std::string(FlagText(png))}})) {
    fprintf(stderr, "drovik: cannot remember the PNG choice in %s\n",
            path.empty() ? "(no folder)" : path.c_str());
  }
}

void MainDialog::DoDataExchange(DataExchange& dx) {
  ExchangeDouble(dx, bottomEdit_, form.bottomBound);
  ExchangeDouble(dx, leftEdit_, form.leftBound);
  ExchangeDouble(dx, rightEdit_, form.rightBound);
  ExchangeDouble(dx, topEdit_, form.topBound);
  ExchangeCheck(dx, infoBox_, form.infoBox);
  ExchangeCheck(dx, matlabBox_, form.matlabBox);
  ExchangeCheck(dx, randomBox_, form.randomBox);
  ExchangeCheck(dx, limitBox_, form.limitBox);
  ExchangeListIndex(dx, diskList_, form.diskLevelIndex);
  ExchangeListIndex(dx, screenList_, form.screenLevelIndex);
  ExchangeSigned(dx, maximumEdit_, form.maximumNumber);
  ExchangeCheck(dx, outputToFileBox_, form.outputToFileBox);
  ExchangeUnsigned(dx, heightEdit_, form.height);
  ExchangeUnsigned(dx, widthEdit_, form.width);
  ExchangeText(dx, specificEdit_, form.specificFractal);
  ExchangeText(dx, outputEdit_, form.outputFile);
  ExchangeText(dx, colormapEdit_, form.colormapFile);
  ExchangeCheck(dx, colormapBox_, form.colormapBox);
}

bool MainDialog::UpdateData(bool saveAndValidate) {
  const FormValues before = form;
  DataExchange dx(saveAndValidate);
  DoDataExchange(dx);
  if (!dx.Failed()) return true;
  // The command that read the form ends here, so no member may keep a part
  // of what was typed: a later command would act on a form nobody saw.
  form = before;
  ReportBadField(dx);
  return false;
}

void MainDialog::ReportBadField(const DataExchange& dx) {
  QWidget* field = dx.FailedControl();
  if (unattended_ && !commandLineDone_) {
    QString name = field->objectName();
    for (const QLabel* label : findChildren<QLabel*>())
      if (label->buddy() == field) name = label->text().remove('&');
    fprintf(stderr, "drovik: the form's field %s does not read: %s The run is not started.\n",
            name.toLocal8Bit().constData(), dx.FailureText().toLocal8Bit().constData());
    exitStatus_ = kJobNotLoadedStatus;
    OnCancel();
    return;
  }
  // The form may be behind the window that asked (a viewer's "Use in Form").
  if (isVisible()) {
    raise();
    activateWindow();
  }
  parts_.prompts.Message(this, dx.FailureText(), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

int MainDialog::DoModal() {
  OnInitDialog();
  if (endedDuringInit_) return result();
  // As exec() runs a dialog, but modal to nothing: the form is the program's
  // main window, and the gallery and viewers beside it must stay usable
  // while the form itself waits for a run's status window.
  QEventLoop untilClosed;
  connect(this, &QDialog::finished, &untilClosed, &QEventLoop::quit);
  show();
  untilClosed.exec(QEventLoop::DialogExec);
  return result();
}

bool MainDialog::OnInitDialog() {
  form = DefaultFormValues();
  sourcePicture_.clear();
  UpdateData(false);
  pngBox_->setChecked(AppSettings::Read(AppSettingsPath()).Flag(kPngSetting, kPngByDefault));
  commandLineDone_ = false;
  ProcessCommandLine();
  commandLineDone_ = true;
  return true;
}

bool MainDialog::RunInProgress() {
  StatusWindow* window = runs_.CurrentStatusWindow();
  if (window == nullptr) return false;
  window->showNormal();
  window->raise();
  window->activateWindow();
  return true;
}

void MainDialog::OnOK() {
  if (RunInProgress()) return;
  if (!GenerateFromForm()) return;  // a field to correct: no run, no question
  const auto answer = parts_.prompts.Message(this, QString::fromLatin1(kQuitQuestion), QMessageBox::Question,
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes && UpdateData(true)) QDialog::accept();
}

void MainDialog::OnCancel() {
  if (RunInProgress()) return;
  if (!commandLineDone_) endedDuringInit_ = true;
  QDialog::reject();
}

bool MainDialog::GenerateFromForm() {
  if (runs_.CurrentStatusWindow() != nullptr) return false;  // one run at a time
  if (!UpdateData(true)) return false;                       // the field to correct has the focus
  CopyFormToSettings(form, pngBox_->isChecked(), runs_.Settings());
  runs_.Settings().sourcePicture = sourcePicture_;
  runs_.RunWithStatusWindow(this, form.randomBox != 0 ? &Engine::RunRandom : &Engine::RunSpecific,
                            !commandLineDone_, [this](StatusWindow* window) {
                              connect(window, &StatusWindow::Minimized, this,
                                      &MainDialog::OnStatusWindowMinimized);
                            });
  return true;
}

bool MainDialog::SaveParameterSet(const QString& path) {
  return UpdateData(true) && WriteParameterSetFile(FileName(path), form);
}

bool MainDialog::LoadParameterSet(const QString& path, std::string* reason) {
  if (!ReadParameterSetFile(FileName(path), form, reason)) return false;
  sourcePicture_.clear();  // the form no longer shows that picture's view
  UpdateData(false);
  return true;
}

void MainDialog::ShowLoadFailed() {
  parts_.prompts.Message(this, QStringLiteral("Load Failed!"), QMessageBox::Critical, QMessageBox::Ok,
                         QMessageBox::Ok);
}

void MainDialog::OnSaveParameterSet() {
  if (RunInProgress()) return;
  if (!UpdateData(true)) return;  // corrected before a file is chosen
  const QString path = parts_.prompts.FilePath(this, kSaveParameterSetDialog);
  if (path.isEmpty()) return;
  if (!SaveParameterSet(path)) {
    parts_.prompts.Message(this, QStringLiteral("Save Failed!"), QMessageBox::Critical, QMessageBox::Ok,
                           QMessageBox::Ok);
  }
}

void MainDialog::OnLoadParameterSet() {
  if (RunInProgress()) return;
  const QString path = parts_.prompts.FilePath(this, kLoadParameterSetDialog);
  if (path.isEmpty()) return;
  if (!LoadParameterSet(path)) ShowLoadFailed();
}

void MainDialog::OnBrowseOutputFile() {
  if (RunInProgress()) return;
  if (!UpdateData(true)) return;  // the form is shown again below: what was typed must read
  const QString path = parts_.prompts.FilePath(this, kOutputFileDialog);
  if (path.isEmpty()) return;
  form.outputFile = FileName(path);
  UpdateData(false);
}

void MainDialog::OnBrowseColormapFile() {
  if (RunInProgress()) return;
  if (!UpdateData(true)) return;  // the form is shown again below: what was typed must read
  const QString path = parts_.prompts.FilePath(this, kColormapFileDialog);
  if (path.isEmpty()) return;
  form.colormapFile = FileName(path);
  UpdateData(false);
}

void MainDialog::ProcessCommandLine() {
  if (arguments_.isEmpty()) return;
  show();
  unattended_ = std::any_of(arguments_.begin(), arguments_.end(), IsQuitOption);
  FailedJob failed;  // path empty: the last file named loaded, or none was named
  for (const QString& argument : arguments_) {
    if (IsOption(argument)) {
      const QChar option = OptionLetter(argument);
      if (option == 'P') {
        if (failed.path.isEmpty()) {
          if (!GenerateFromForm() && endedDuringInit_) return;  // the form did not read, nobody to tell
        } else if (RefuseRun(failed, unattended_)) {
          return;
        }
      } else if (option == 'Q') {
        OnCancel();
      } else {
        parts_.prompts.Message(this, "Bad Command Line Argument >" + argument + "<", QMessageBox::NoIcon,
                               QMessageBox::Ok, QMessageBox::Ok);
      }
    } else {
      std::string reason;
      // A file that does not load is silent unless a run was to use it.
      failed = LoadParameterSet(argument, &reason) ? FailedJob{} : FailedJob{argument, reason};
    }
  }
}

bool MainDialog::RefuseRun(FailedJob& job, bool unattended) {
  const bool first = !job.reported;
  job.reported = true;
  if (first) {
    fprintf(stderr, "drovik: cannot load the parameter set %s: %s; the run is not started\n",
            FileName(job.path).c_str(), job.reason.c_str());
  }
  if (unattended) {
    exitStatus_ = kJobNotLoadedStatus;
    OnCancel();
    return true;
  }
  if (first) ShowLoadFailed();
  return false;
}

void MainDialog::OnSysCommand(unsigned id, intptr_t /*parameter*/) {
  if ((id & 0xFFF0u) != kAboutCommand) return;
  AboutDialog about(this);
  about.DoModal();
}

void MainDialog::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addSeparator();
  QAction* about = menu.addAction(QString::fromLatin1(kAboutEntryText));
  about->setData(kAboutCommand);
  QAction* pictures = menu.addAction(QString::fromLatin1(kPicturesEntryText));
  pictures->setData(kPicturesCommand);
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == pictures) {
    OnPictures();
  } else if (chosen != nullptr) {
    OnSysCommand(chosen->data().toUInt(), 0);
  }
}

GalleryWindow* MainDialog::Gallery() const { return gallery_; }

void MainDialog::OnPictures() {
  if (gallery_ == nullptr) {
    // A window of its own, not the dialog's child: a run's status window,
    // modal to the dialog, blocks the dialog's children but not it. It goes
    // when closed, or with the dialog.
    gallery_ = new GalleryWindow(QDir::currentPath(), parts_,
                                 [this](const FormPicture& picture) { return UseViewInForm(picture); });
    connect(&runs_, &Generation::PictureWritten, gallery_, &GalleryWindow::PictureWritten);
    gallery_->setAttribute(Qt::WA_DeleteOnClose);
  }
  gallery_->show();
  gallery_->raise();
  gallery_->activateWindow();
}

bool MainDialog::UseViewInForm(const FormPicture& picture) {
  if (!UpdateData(true)) return false;  // what the user typed in the other fields stays, so it must read
  form.specificFractal = picture.code;
  form.randomBox = 0;
  form.leftBound = picture.frame.left;
  form.rightBound = picture.frame.right;
  form.topBound = picture.frame.top;
  form.bottomBound = picture.frame.bottom;
  form.width = static_cast<uint32_t>(picture.frame.width);
  form.height = static_cast<uint32_t>(picture.frame.height);
  form.colormapBox = picture.colormapPath.empty() ? 0 : 1;
  if (!picture.colormapPath.empty()) form.colormapFile = picture.colormapPath;
  sourcePicture_ = picture.sourcePath;
  UpdateData(false);
  return true;
}

void MainDialog::OnStatusWindowMinimized() {
  showMinimized();
  restorePending = true;
}

void MainDialog::OnActivate(bool active) {
  StatusWindow* window = runs_.CurrentStatusWindow();
  if (!restorePending || window == nullptr || !active) return;
  window->showNormal();
  showNormal();
  restorePending = false;
}

void MainDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) OnActivate(isActiveWindow());
}
