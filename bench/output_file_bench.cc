// What writing beside the name and renaming costs a picture, against writing
// in place as pictures once were: a new name (not synced) and an older file
// replaced (synced first), for a small find, a 640 x 480 bitmap and 64 MB.
// The sync is what costs; it is why a new find is not synced (Sync).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/output_file.h"

namespace {

/// A folder of its own beside the benchmark's working folder (a disk, not
/// memory, where /tmp may be), removed when the benchmark ends.
class Folder {
 public:
  Folder() {
    char pattern[] = "output_file_bench.XXXXXX";
    path_ = mkdtemp(pattern) != nullptr ? pattern : ".";
  }
  ~Folder() { rmdir(path_.c_str()); }
  std::string Name(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteThrough(FILE* out, const std::vector<char>& bytes) { fwrite(bytes.data(), 1, bytes.size(), out); }

enum class Way { kInPlace, kNewName, kReplacing };

void Write(benchmark::State& state, Way way) {
  const Folder folder;
  const std::string name = folder.Name("picture.bmp");
  const std::vector<char> bytes(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    if (way == Way::kNewName) {
      state.PauseTiming();
      unlink(name.c_str());
      state.ResumeTiming();
    }
    if (way == Way::kInPlace) {
      FILE* out = fopen(name.c_str(), "wb");
      WriteThrough(out, bytes);
      fclose(out);
    } else {
      OutputFile file(name);
      WriteThrough(file.stream(), bytes);
      if (!file.Finish()) state.SkipWithError("could not write");
    }
  }
  unlink(name.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void InPlace(benchmark::State& state) { Write(state, Way::kInPlace); }
void NewName(benchmark::State& state) { Write(state, Way::kNewName); }
void Replacing(benchmark::State& state) { Write(state, Way::kReplacing); }

// A 160 x 120 find, a 640 x 480 bitmap, 64 MB.
BENCHMARK(InPlace)->Arg(20278)->Arg(308278)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NewName)->Arg(20278)->Arg(308278)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Replacing)->Arg(20278)->Arg(308278)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
