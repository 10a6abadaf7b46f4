// "Save Picture...": the viewer's view written as a PNG with its map inside,
// at a size the user chooses and optionally smoothed, on a worker thread
// with a progress bar and Cancel. The file is on disk whole or not at all.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "engine/map/palette_entries.h"
#include "engine/picture/picture_text.h"
#include "windowed/picture_windows/file_job_dialog.h"

class Prompts;
class QCheckBox;
class QSpinBox;

/// A size offered for a saved picture; width 0 stands for the window's.
struct SizePreset {
  const char* name;
  int32_t width, height;
};

/// Samples per side a smoothed picture gets unless the user says otherwise.
constexpr int kDefaultSmoothing = 3;

/// What the user chose at the last save written, offered at the next one:
/// the program's viewers share one for as long as the program runs, and the
/// folder is kept in the settings file for the next session.
struct SaveChoices {
  bool made = false;              ///< a save was written; until then the defaults hold
  int preset = 0;                 ///< the size preset chosen, an index into the list
  int32_t width = 0, height = 0;  ///< the size, when the preset is "Other size"
  int32_t smoothing = 0;          ///< 0: a palette picture; else samples per side
  QString folder;                 ///< the folder the picture went to; offered even before a save
  /// The settings file the folder is kept in; empty: it is not kept.
  std::string settingsPath;
};

/// The choices a session starts with: none made, and the folder the last
/// session's saves went to, as the settings file at settingsPath keeps it;
/// saves keep theirs there.
SaveChoices RememberedSaveChoices(const std::string& settingsPath);

class SavePictureDialog : public FileJobDialog {
  Q_OBJECT

 public:
  /// view: the map, the viewer's frame (the default size) and its colormap;
  /// palette: the colours shown; prompts: what asks for the file.
  SavePictureDialog(const PictureText& view, const Palette& palette, Prompts& prompts,
                    QWidget* parent = nullptr);
  /// Cancels a save in progress and waits for its thread.
  ~SavePictureDialog() override;

  void SetSize(int32_t width, int32_t height);
  /// 0: a palette picture; 1 to 8: samples per side.
  void SetSmoothing(int32_t samples);
  /// Offers the size, smoothing and folder of the last save in choices (not
  /// owned; the folder as the start of the file name), and records the
  /// user's into it at each save written.
  void UseChoices(SaveChoices* choices);
  /// "Save": asks for a file when none is named (the text empty or a
  /// folder), and whether to replace a file typed that is there, then starts
  /// the save. Still no file named: the outcome says so.
  /// Cancel stops the save in progress: nothing is left on disk.
  void Start() override;
  bool Saving() const { return Running(); }

  /// The picture a save writes: the view at the chosen size and smoothing.
  PictureText Picture() const;

 signals:
  /// A save has ended: written, cancelled, or failed.
  void SaveEnded(bool written);

 private:
  void PresetChosen(int index);
  void Finish(bool written, bool cancelled);
  /// Keeps what this save chose in choices_, when there is one.
  void RecordChoices();
  void EnableControls(bool enabled) override;

  const PictureText view_;
  const Palette palette_;
  QCheckBox* smooth_;
  QSpinBox* samples_;
  SaveChoices* choices_ = nullptr;
};
