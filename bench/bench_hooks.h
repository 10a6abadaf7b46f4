// The benchmark program's two engine hooks, which each benchmark points at
// the screen and stop test it measures, and what the benchmarks share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

/// What ScreenSink does; by default nothing.
extern std::function<void(const char*)> benchScreen;
/// What StopRequested does; by default never stop. A plain function, as the
/// console's hook is, since it runs before every map step.
extern bool (*benchStop)();

/// Accepted sets of seeded random runs, the fixed work of the benchmarks.
extern const char* const kAcceptedSets[9];

/// Console defaults, nothing on the screen, the benchmark hooks installed and
/// back to doing nothing.
void ResetEngine();

/// A fresh empty folder under /tmp, made the working folder while it lives.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::string path_, previous_;
};

/// A pipe whose reading end a thread drains, as a terminal or a pager would.
class DrainedPipe {
 public:
  DrainedPipe();
  ~DrainedPipe();
  DrainedPipe(const DrainedPipe&) = delete;
  DrainedPipe& operator=(const DrainedPipe&) = delete;
  FILE* stream() const { return stream_; }

 private:
  FILE* stream_ = nullptr;
  int reader_ = -1;
  std::thread* drain_ = nullptr;
};

/// An empty pipe to poll for waiting input, as the stop test polls a terminal.
class QuietInput {
 public:
  QuietInput();
  ~QuietInput();
  int fd() const { return ends_[0]; }

 private:
  int ends_[2] = {-1, -1};
};
