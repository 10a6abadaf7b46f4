// The application object of drovik: one main dialog, and the program ends
// when it closes.
#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>

#include "windowed/picture_windows/favourite_stars.h"
#include "windowed/picture_windows/picture_window_parts.h"
#include "windowed/picture_windows/save_picture_dialog.h"
#include "windowed/picture_windows/thumbnail_cache.h"
#include "windowed/picture_windows/video_dialog.h"
#include "windowed/pictures/written_maps.h"
#include "windowed/run/generation.h"
#include "windowed/widgets/help_menu.h"
#include "windowed/widgets/prompts.h"

class WindowedApp : public QApplication {
  Q_OBJECT

 public:
  /// Takes Qt's own options out of the command line; numbers are formatted
  /// the same whatever the user's locale; the log goes beside the program,
  /// or where LogPathFor says when that folder cannot take it.
  WindowedApp(int& argc, char** argv);
  ~WindowedApp() override;

  /// Runs the main dialog with the program's arguments. Returns false: the
  /// program has nothing left to do when the dialog has closed. With
  /// "--gallery [FOLDER]" or "--view FILE" first, opens that window instead,
  /// without the dialog, and returns true: the program runs until it closes.
  bool InitInstance();

  /// The program's exit status once the dialog has closed: not 0 when an
  /// unattended command line could not carry out its job.
  int ExitStatus() const { return exitStatus_; }

  /// The program's runs and the engine they share.
  Generation& Runs() { return runs_; }
  /// What asks the user, for every window of the program.
  SwitchablePrompts& UserPrompts() { return prompts_; }
  /// The exact maps of the pictures the program's runs wrote.
  WrittenMaps& PictureMaps() { return writtenMaps_; }
  /// What every gallery and viewer of the program is handed: its prompts,
  /// its written maps, the one thumbnail cache, so that a gallery opened
  /// again shows the thumbnails made before, the last save's and video's
  /// choices, the Help menu, the user's favourites and settings file.
  PictureWindowParts PictureParts() {
    return {prompts_,       &writtenMaps_, &thumbnails_, &saveChoices_,
            &videoChoices_, &help_,        &favourites_, settingsPath_};
  }

 private:
  /// Told on a run's worker thread of each picture the run finishes: its
  /// exact map is remembered for the gallery and viewer, whatever its name
  /// says.
  void RememberMap(const QString& path, const PictureText& text);

  /// Made before the runs and gone after them: a run's worker remembers into
  /// it until the runs end.
  WrittenMaps writtenMaps_;
  Generation runs_;
  SwitchablePrompts prompts_;
  /// One for every gallery, so that a gallery opened again (or another
  /// showing the same files) finds the thumbnails made before.
  ThumbnailCache thumbnails_;
  /// The user's settings file (AppSettingsPath()), where the windows keep
  /// their choices between sessions.
  const std::string settingsPath_;
  /// What the last picture saved chose, for every viewer's next save; its
  /// folder is kept in the settings file.
  SaveChoices saveChoices_;
  /// What the last video made chose, for every viewer's next video.
  LastVideoChoices videoChoices_;
  /// The manual page and the About box, for every window's Help menu.
  HelpCommands help_;
  /// The user's favourites, read once for every gallery and viewer.
  FavouriteStars favourites_;
  int exitStatus_ = 0;
  std::unique_ptr<QWidget> window_;  ///< the gallery or viewer of --gallery or --view
};

/// Exit status when --view names no file.
constexpr int kUsageStatus = 2;
