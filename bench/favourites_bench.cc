// drovik's favourites file at 20,000 and 200,000 lines (the latter about
// 12 MB, under the 16 MB the reader takes): reading it, as the first gallery
// of a session does, and a star and an unstar, as two clicks do, each saving
// the file whole. A click reads nothing again: the file is kept in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "windowed/parameters/whole_file.h"
#include "windowed/pictures/favourites.h"

namespace {

/// A folder under /tmp holding a favourites file of lines lines, each of a
/// code, a View text and a path.
class FavouritesFile {
 public:
  explicit FavouritesFile(int64_t lines) {
    char pattern[] = "/tmp/drovik_favourites_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    path_ = folder_ + "/favourites.tsv";
    std::string text;
    for (int64_t line = 0; line < lines; ++line) {
      text += "UIESNULXLARA\t-2,2,1.5,-1.5\t/pictures/run" + std::to_string(line / 1000) + "/UIESNULXLARA." +
              std::to_string(line) + ".PNG\n";
    }
    WriteWholeFile(path_, text);
  }
  ~FavouritesFile() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string folder_, path_;
};

void ReadFavourites(benchmark::State& state) {
  const FavouritesFile file(state.range(0));
  for (auto _ : state) {
    Favourites favourites(file.Path());
    if (!favourites.Load() || static_cast<int64_t>(favourites.All().size()) != state.range(0)) {
      state.SkipWithError("the file did not read whole");
      break;
    }
  }
}
BENCHMARK(ReadFavourites)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void StarAndUnstar(benchmark::State& state) {
  const FavouritesFile file(state.range(0));
  Favourites favourites(file.Path());
  favourites.Load();
  const Favourite picture{"PILLSOYJAJTB", "-1,1,1,-1", "/home/someone/pictures/PILLSOYJAJTB.PNG"};
  for (auto _ : state) {
    if (!favourites.Set(picture, true) || !favourites.Set(picture, false)) {
      state.SkipWithError(favourites.Problem().c_str());
      break;
    }
  }
}
BENCHMARK(StarAndUnstar)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
