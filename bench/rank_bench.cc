// --rank over 100,000 finds, as over every shard's folder of a long search:
// each file's texts read (its pixels passed over), the list sorted, a line
// printed each. The finds are a few dozen small PNG pictures of a seeded
// run, each linked under many names, so the folder is made in seconds; the
// files' bytes are in the page cache, as they are when a search has just
// written them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/rank.h"
#include "engine/finds/engine.h"

namespace {

constexpr int kFinds = 40;
constexpr int kFiles = 100000;

/// A temporary folder of kFiles links to kFinds small finds, made once and
/// removed when the program ends.
class RankFolder {
 public:
  RankFolder() {
    char name[] = "/tmp/ombrith_rank_bench_XXXXXX";
    path_ = mkdtemp(name);
    const std::filesystem::path finds = path_ + "/finds";
    std::filesystem::create_directory(finds);
    std::filesystem::create_directory(path_ + "/all");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(finds);
    Engine engine;
    engine.settings.output = OutputKind::kPng;
    engine.settings.width = 48;
    engine.settings.height = 36;
    engine.settings.countLimit = kFinds;
    engine.settings.seed = 1;
    engine.settings.screenLevel = 0;
    engine.settings.randomMode = RandomMode::kOn;
    engine.BeginRun("/dev/null", 0);
    engine.RunRandom();
    engine.EndRun();
    std::filesystem::current_path(previous);
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(finds)) made.push_back(entry.path());
    for (int i = 0; i < kFiles; ++i) {
      const std::filesystem::path& find = made[static_cast<size_t>(i) % made.size()];
      std::filesystem::create_hard_link(find, path_ + "/all/" + std::to_string(i) + "." +
                                                   find.filename().string());
    }
  }
  ~RankFolder() { std::filesystem::remove_all(path_); }
  std::string all() const { return path_ + "/all"; }

 private:
  std::string path_;
};

void RankHundredThousand(benchmark::State& state) {
  static const RankFolder folder;
  FILE* out = fopen("/dev/null", "w");
  RankRequest request;
  request.paths = {folder.all()};
  request.screenLevel = 0;
  for (auto _ : state) benchmark::DoNotOptimize(RankPictures(request, out, stderr));
  fclose(out);
  state.counters["files"] = kFiles;
}
BENCHMARK(RankHundredThousand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
