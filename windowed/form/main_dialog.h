// The main dialog: the form that holds every setting of a run, its buttons,
// the parameter-set files and file pickers, the command line, and the About
// entry of its context menu.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <string>

#include "windowed/parameters/form_values.h"
#include "windowed/picture_windows/picture_window_parts.h"
#include "windowed/widgets/control_ids.h"

class DataExchange;
class GalleryWindow;
class Generation;
struct FormPicture;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/// The About command of the context menu; every id from it to 31 opens the
/// About box.
constexpr unsigned kAboutCommand = 16;
/// Text of the About entry.
constexpr const char* kAboutEntryText = "&About Drovik...";

/// The gallery's entry of the context menu, and the text of its button.
constexpr unsigned kPicturesCommand = 32;
constexpr const char* kPicturesEntryText = "&Pictures...";
constexpr const char* kPicturesButtonText = "Pictures...";

/// The box that makes the form's runs write PNG pictures, which keep their
/// exact map, view and colours, instead of bitmaps. Its mnemonic is the one
/// letter of its text that no other control of the form has.
constexpr const char* kPngBoxText = "Generate PNG &Files";
/// Cleared until the user checks it, so that the form and its unattended
/// runs write the bitmaps they always have; a user who wants finds the
/// gallery, the viewer and the neighbours can render exactly after a restart
/// (a bitmap's name rounds its map) checks it once.
constexpr bool kPngByDefault = false;
/// The key under which drovik's settings file remembers the box, since
/// parameter-set files keep their eighteen lines.
constexpr const char* kPngSetting = "form.png";

/// Exit status of a program whose unattended command line (option Q given)
/// could not load the parameter set a run was to use, or whose form did not
/// read for a run.
constexpr int kJobNotLoadedStatus = 1;

class MainDialog : public QDialog {
  Q_OBJECT

 public:
  /// runs: where the form's runs are made; parts: what asks the user, here
  /// and in the picture windows opened from here, and what those windows
  /// share (all the application's). arguments: the program's command line
  /// after its name.
  MainDialog(Generation& runs, const PictureWindowParts& parts, const QStringList& arguments,
             QWidget* parent = nullptr);
  ~MainDialog() override;

  /// Initialises the dialog (defaults, then the command line) and runs it
  /// until it closes, unless the command line already closed it; the result
  /// code. The dialog blocks no other window: the gallery and viewers stay
  /// usable beside it.
  int DoModal();

  /// Binds the eighteen form members to their controls, in the form's order.
  virtual void DoDataExchange(DataExchange& dx);
  /// Reads the form into the members (true) or shows them (false). Reading
  /// is all or nothing: the first field in the exchange order that does not
  /// read is reported, gets the focus and keeps what was typed, every member
  /// keeps its value, and the result is false. Each command that reads the
  /// form ends there.
  bool UpdateData(bool saveAndValidate);

  /// Defaults shown (the PNG box as the settings file remembers it), then
  /// the command line processed.
  bool OnInitDialog();
  /// "&Generate!": a run, then the quit question.
  void OnOK();
  /// "&Quit", Esc and the close box: the dialog ends with the Cancel result.
  void OnCancel();
  /// Copies the form into the run settings and runs the engine with the status
  /// window; returns when that window has closed. False, with no run and the
  /// settings untouched, when a field does not read (or a run is under way).
  bool GenerateFromForm();

  /// Writes the form to path; false when a field does not read (nothing is
  /// written) or the file could not be written.
  bool SaveParameterSet(const QString& path);
  /// Loads path into the form and shows it. False, the form unchanged and the
  /// reason in *reason (when given), when the file does not load.
  bool LoadParameterSet(const QString& path, std::string* reason = nullptr);
  void OnSaveParameterSet();
  void OnLoadParameterSet();
  void OnBrowseOutputFile();
  void OnBrowseColormapFile();
  /// The arguments in order: files load, P runs, Q ends the program. A P
  /// after a file that did not load does not run (see RefuseRun).
  void ProcessCommandLine();
  /// The program's exit status when the dialog has closed.
  int ExitStatus() const { return exitStatus_; }
  /// False while OnInitDialog processes the command line: a run started
  /// there closes its status window by itself.
  bool CommandLineDone() const { return commandLineDone_; }

  /// "Pictures...": the gallery of the working folder, where pictures go;
  /// the one already open is brought forward.
  void OnPictures();
  /// The gallery opened from the form; null when none is open.
  GalleryWindow* Gallery() const;
  /// "Use in Form" of a viewer: the exact code, bounds, size and colormap go
  /// into the form, a specific run, so that "&Generate!" makes that picture
  /// (never over the picture the view came from). False, the form as it
  /// was, when a field of the form does not read: the user corrects it first.
  bool UseViewInForm(const FormPicture& picture);

  /// A window-menu command: ids 16 to 31 open the About box.
  void OnSysCommand(unsigned id, intptr_t parameter);
  /// Activation (active true) brings back a status window that minimizing hid.
  void OnActivate(bool active);
  /// The run's status window was minimized: the dialog minimizes in its stead
  /// until it is activated again.
  void OnStatusWindowMinimized();

  FormValues form;              ///< the eighteen members
  bool restorePending = false;  ///< the status window was minimized away

 protected:
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  /// A parameter-set file of the command line that did not load: no run
  /// starts from the form until another file loads.
  struct FailedJob {
    QString path;
    std::string reason;
    bool reported = false;
  };

  void CreateControls();
  /// The user checked or cleared the PNG box: remembered for the next start.
  void RememberPngChoice(bool png);
  /// Refuses the run that option P asks for after a file that did not load.
  /// The reason goes to standard error once per file; with Q on the command
  /// line nobody is there to answer a message, so the dialog ends with
  /// kJobNotLoadedStatus; otherwise "Load Failed!" is shown, as for the
  /// button. True when the command line stops here.
  bool RefuseRun(FailedJob& job, bool unattended);
  void ShowLoadFailed();
  /// Restores the status window when a run is under way; true then, so that
  /// the caller leaves the form alone.
  bool RunInProgress();
  /// Says that a field does not read and hands it the focus. With Q on the
  /// command line nobody is there to answer: one line goes to standard error
  /// and the dialog ends with kJobNotLoadedStatus.
  void ReportBadField(const DataExchange& dx);

  Generation& runs_;
  /// Its prompts ask the user here; all of it goes to the gallery.
  const PictureWindowParts parts_;
  QStringList arguments_;
  QPointer<GalleryWindow> gallery_;
  bool commandLineDone_ = true;
  /// Q is on the command line being processed: no message can be answered.
  bool unattended_ = false;
  bool endedDuringInit_ = false;
  int exitStatus_ = 0;
  /// The picture whose view "Use in Form" put into the form, which its runs
  /// never replace; cleared when other values are loaded.
  std::string sourcePicture_;
  QLineEdit* topEdit_ = nullptr;
  QLineEdit* leftEdit_ = nullptr;
  QLineEdit* rightEdit_ = nullptr;
  QLineEdit* bottomEdit_ = nullptr;
  QLineEdit* widthEdit_ = nullptr;
  QLineEdit* heightEdit_ = nullptr;
  QCheckBox* matlabBox_ = nullptr;
  QCheckBox* infoBox_ = nullptr;
  QCheckBox* randomBox_ = nullptr;
  QCheckBox* limitBox_ = nullptr;
  QLineEdit* specificEdit_ = nullptr;
  QLineEdit* maximumEdit_ = nullptr;
  QCheckBox* outputToFileBox_ = nullptr;
  QLineEdit* outputEdit_ = nullptr;
  QComboBox* diskList_ = nullptr;
  QComboBox* screenList_ = nullptr;
  QCheckBox* colormapBox_ = nullptr;
  QLineEdit* colormapEdit_ = nullptr;
  QCheckBox* pngBox_ = nullptr;
};
