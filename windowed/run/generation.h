// drovik's runs of the engine: a worker thread runs each between BeginRun and
// EndRun while the user-interface thread holds the status window modal to
// the window that started the run.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "engine/finds/engine.h"

class QWidget;
class StatusWindow;

/// An engine run entry: RunRandom or RunSpecific.
using RunEntry = void (Engine::*)();

/// Milliseconds between opening the log and the banner.
constexpr int kBannerPauseMs = 250;

/// The runs of one program: the engine they share (its counters carry over
/// from one run to the next), where they log, and the status window of the
/// run in progress. The application object owns one; the main dialog fills
/// its settings and starts runs through it. The engine's hooks answer from
/// here: messages go to the run's status window, a random run stops when
/// that window asks it to, and each finished picture is signalled.
class Generation : public QObject {
  Q_OBJECT

 public:
  /// Told each picture a run finishes, with its absolute path and the exact
  /// map it shows, on the worker thread, before PictureWritten is signalled.
  using Remember = std::function<void(const QString& path, const PictureText& text)>;

  /// Made on the user-interface thread, where its signal is delivered.
  explicit Generation(Remember remember = {});
  Generation(const Generation&) = delete;
  Generation& operator=(const Generation&) = delete;

  /// The next run's settings; written by the user-interface thread between
  /// runs only.
  EngineSettings& Settings() { return engine_.settings; }

  /// Where each run appends its log: "OmbrithLog.txt" in the working folder
  /// until told otherwise (the application says beside the program, or in
  /// the user's state folder; see LogPathFor).
  void SetLogPath(std::string path) { logPath_ = std::move(path); }
  const std::string& LogPath() const { return logPath_; }

  /// The hooks the engine of these runs answers to, answered from this
  /// object: messages to the run's status window, its abort flag as the stop
  /// request, and finished pictures remembered, then signalled.
  EngineHooks Hooks();

  /// The status window of the run in progress; null when none. User-interface
  /// thread only.
  StatusWindow* CurrentStatusWindow() const { return current_; }

  /// Runs entry on a worker thread with a new status window owned by owner,
  /// held modal to owner (and only to it) until it is closed; returns once the window has closed and
  /// the worker has ended. A run started by the command line (fromCommandLine)
  /// closes its window by itself when it ends. opened, when given, gets the
  /// window before it shows. Does nothing while another run lasts.
  void RunWithStatusWindow(QWidget* owner, RunEntry entry, bool fromCommandLine = false,
                           const std::function<void(StatusWindow*)>& opened = {});

 signals:
  /// A run finished a picture file; its absolute path. Delivered on the
  /// user-interface thread, in the order the pictures were written.
  void PictureWritten(const QString& path);

 private:
  /// The worker's procedure: log opened, banner, the entry, summary, then
  /// the status window told that the run is over.
  void GenerationThread(StatusWindow* window, RunEntry entry, bool fromCommandLine);

  /// A picture is whole on disk: remembered, then signalled.
  void TellPictureWritten(const char* name, const PictureText& text);

  Remember remember_;
  Engine engine_;
  std::string logPath_ = "OmbrithLog.txt";
  StatusWindow* current_ = nullptr;  ///< written by the user-interface thread only
  /// The window the engine's messages go to: set and cleared by the worker,
  /// and read only by the hooks, which run on the worker.
  StatusWindow* messageWindow_ = nullptr;
};
