#include "windowed/run/generation.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QEventLoop>
#include <QThread>

#include "windowed/run/status_window.h"

StatusWindow* currentStatusWindow = nullptr;
RunEntry currentRunEntry = nullptr;
StatusWindow* messageWindow = nullptr;
std::atomic<bool> commandLineDone{true};
std::string logPath = "OmbrithLog.txt";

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

unsigned GenerationThread(void* /*unused*/) {
  messageWindow = currentStatusWindow;
  LowerThisThreadsPriority();
  Engine& engine = SharedEngine();
  engine.BeginRun(logPath.c_str(), kBannerPauseMs);
  (engine.*currentRunEntry)();
  engine.EndRun();
  messageWindow->RunFinished(!commandLineDone);
  messageWindow = nullptr;
  return 0;
}

/// The window is shown before the worker starts, so it exists for the first
/// message. The user-interface thread then keeps handling events while it
/// waits, first for the window to close and then for the worker to end: the
/// worker's calls into the window block until this thread has served them,
/// so the worker is never joined while it may still be waiting on us.
void RunWithStatusWindow(QWidget* owner, RunEntry entry,
                         const std::function<void(StatusWindow*)>& opened) {
  if (currentStatusWindow != nullptr) return;
  auto* window = new StatusWindow(owner);
  currentStatusWindow = window;
  currentRunEntry = entry;
  if (opened) opened(window);

  bool closed = false;
  QEventLoop windowLoop;
  QObject::connect(window, &QDialog::finished, &windowLoop, [&] {
    closed = true;
    windowLoop.quit();
  });
  window->setWindowModality(Qt::ApplicationModal);
  window->show();

  QThread* worker = QThread::create([] { GenerationThread(nullptr); });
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
  currentStatusWindow = nullptr;
}
