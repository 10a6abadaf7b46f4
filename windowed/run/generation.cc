#include "windowed/run/generation.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include "windowed/run/status_window.h"

namespace {

/// One step below normal priority for the calling thread. Qt's thread
/// priorities have no effect under Linux's normal scheduling, where a
/// thread's niceness does the same job.
void LowerThisThreadsPriority() {
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, thread);
  if (errno == 0) setpriority(PRIO_PROCESS, thread, nice + 1);
}

}  // namespace

Generation::Generation(Remember remember) : remember_(std::move(remember)), engine_(Hooks()) {}

EngineHooks Generation::Hooks() {
  EngineHooks hooks;
  hooks.ScreenSink = [this](const char* text) {
    if (messageWindow_ != nullptr) messageWindow_->AppendMessage(text);
  };
  hooks.StopRequested = [this] { return messageWindow_ != nullptr && messageWindow_->abortRequested; };
  hooks.PictureWritten = [this](const char* name, const PictureText& text) {
    TellPictureWritten(name, text);
  };
  hooks.programName = "drovik";
  return hooks;
}

void Generation::TellPictureWritten(const char* name, const PictureText& text) {
  // The path is made absolute now, against the working folder the engine
  // wrote in.
  const QString path = QDir::current().absoluteFilePath(QFile::decodeName(name));
  if (remember_) remember_(path, text);
  QMetaObject::invokeMethod(
      this, [this, path] { emit PictureWritten(path); }, Qt::QueuedConnection);
}

void Generation::GenerationThread(StatusWindow* window, RunEntry entry, bool fromCommandLine) {
  messageWindow_ = window;
  LowerThisThreadsPriority();
  engine_.BeginRun(logPath_.c_str(), kBannerPauseMs);
  (engine_.*entry)();
  engine_.EndRun();
  messageWindow_->RunFinished(fromCommandLine);
  messageWindow_ = nullptr;
}

/// The window is shown before the worker starts, so it exists for the first
/// message. The user-interface thread then keeps handling events while it
/// waits, first for the window to close and then for the worker to end: the
/// worker's calls into the window block until this thread has served them,
/// so the worker is never joined while it may still be waiting on us.
void Generation::RunWithStatusWindow(QWidget* owner, RunEntry entry, bool fromCommandLine,
                                     const std::function<void(StatusWindow*)>& opened) {
  if (current_ != nullptr) return;
  auto* window = new StatusWindow(owner);
  current_ = window;
  if (opened) opened(window);

  bool closed = false;
  QEventLoop windowLoop;
  QObject::connect(window, &QDialog::finished, &windowLoop, [&] {
    closed = true;
    windowLoop.quit();
  });
  // Modal to its owner only: the form waits for the run, while the gallery
  // and viewers (windows of their own) stay usable as the run fills them.
  window->setWindowModality(Qt::WindowModal);
  window->show();

  QThread* worker = QThread::create(
      [this, window, entry, fromCommandLine] { GenerationThread(window, entry, fromCommandLine); });
  QEventLoop workerLoop;
  QObject::connect(worker, &QThread::finished, &workerLoop, &QEventLoop::quit);
  worker->start();
  const bool started = worker->isRunning() || worker->isFinished();
  if (!started) {
    // No thread, no run: the window closes and the form stays usable.
    window->running = false;
    window->OnCancel();
  }
  if (!closed) windowLoop.exec();
  if (started && !worker->isFinished()) workerLoop.exec();
  worker->wait();
  delete worker;
  delete window;
  current_ = nullptr;
}
