// What the benchmarks share: the fixed work, a scratch folder, and the
// screen and terminal stand-ins the console's hooks are measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

/// Accepted sets of seeded random runs, the fixed work of the benchmarks.
extern const char* const kAcceptedSets[9];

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

/// Removes the bitmaps the last round wrote into the working folder (a
/// ScratchFolder), untimed, so that each round's finds are new, as a run's
/// are: a picture that replaces an older one is synced to the disk first,
/// which new finds are not.
void ForgetPictures(benchmark::State& state);

/// The codes of the pictures of a random run seeded with seed, in order, from
/// one quiet run of the search with pictures of one pixel (the search does
/// not depend on the size).
std::vector<std::string> RandomRunCodes(uint32_t seed, int32_t pictures);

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
