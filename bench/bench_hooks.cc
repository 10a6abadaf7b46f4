#include "bench/bench_hooks.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/finds/engine.h"

const char* const kAcceptedSets[9] = {"EVXFOXJHWWNR", "NEPHIQPNFLCJ", "OVMAYDKDFCAX",
                                      "KJNXBNCBWHEQ", "UIESNULXLARA", "PNOFUYIXOETS",
                                      "PTIIXRELJCXO", "PILLSOYJAJTB", "MVYTMEVFDWJN"};

ScratchFolder::ScratchFolder() {
  char pattern[] = "/tmp/ombrith_bench_XXXXXX";
  path_ = mkdtemp(pattern);
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

void ForgetPictures(benchmark::State& state) {
  state.PauseTiming();
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (entry.path().extension() == ".BMP") std::filesystem::remove(entry.path());
  }
  state.ResumeTiming();
}

DrainedPipe::DrainedPipe() {
  int ends[2];
  if (pipe(ends) != 0) return;
  reader_ = ends[0];
  stream_ = fdopen(ends[1], "w");
  drain_ = new std::thread([fd = reader_] {
    char chunk[65536];
    while (read(fd, chunk, sizeof chunk) > 0) {
    }
  });
}

DrainedPipe::~DrainedPipe() {
  if (stream_ != nullptr) fclose(stream_);  // the reader sees the end
  if (drain_ != nullptr) {
    drain_->join();
    delete drain_;
  }
  if (reader_ >= 0) close(reader_);
}

QuietInput::QuietInput() {
  if (pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
}

QuietInput::~QuietInput() {
  for (int fd : ends_)
    if (fd >= 0) close(fd);
}

std::vector<std::string> RandomRunCodes(uint32_t seed, int32_t pictures) {
  std::vector<std::string> found;
  ScratchFolder folder;
  EngineHooks hooks;
  hooks.PictureWritten = [&](const char* name, const PictureText&) { found.emplace_back(name, 12); };
  Engine engine(hooks);
  engine.settings.screenLevel = 0;
  engine.settings.countLimit = pictures;
  engine.settings.width = engine.settings.height = 1;
  engine.SeedRandom(seed);
  engine.RunRandom();
  return found;
}
