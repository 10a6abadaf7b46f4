// One run of the engine: a worker thread runs it between BeginRun and EndRun
// while the user-interface thread holds the status window modal.
#pragma once

#include <atomic>
#include <functional>
#include <string>

class QWidget;
class StatusWindow;

#include "engine/engine.h"

/// An engine run entry: RunRandom or RunSpecific.
using RunEntry = void (Engine::*)();

/// The engine of drovik's runs, made with its hooks on first use.
Engine& SharedEngine();

/// The status window of the run in progress; null when none. Written by the
/// user-interface thread only.
extern StatusWindow* currentStatusWindow;
/// The entry the worker calls; set before the worker starts.
extern RunEntry currentRunEntry;
/// The window the engine's messages go to; set and cleared by the worker.
extern StatusWindow* messageWindow;
/// False while the main dialog processes its command line: a run started
/// there closes its status window by itself.
extern std::atomic<bool> commandLineDone;
/// Where each run appends its log: "OmbrithLog.txt" beside the program, or
/// in the user's state folder (see LogPathFor).
extern std::string logPath;

/// Milliseconds between opening the log and the banner.
constexpr int kBannerPauseMs = 250;

/// Runs entry on a worker thread with a new status window owned by owner,
/// held modal until it is closed; returns once the window has closed and the
/// worker has ended. opened, when given, gets the window before it shows.
/// Does nothing while another run lasts.
void RunWithStatusWindow(QWidget* owner, RunEntry entry,
                         const std::function<void(StatusWindow*)>& opened = {});

/// The worker's procedure: log opened, banner, the entry, summary, then the
/// status window told that the run is over.
unsigned GenerationThread(void* unused);
