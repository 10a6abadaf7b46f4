// A poster's cost against the plain picture of the same map, view and size:
// wall time and peak memory (the child's max RSS, from wait4) of ombrith
// --png and of ombrith --tiles, each run as its own process in a fresh
// temporary folder, for each size asked.
// Usage: poster_bench OMBRITH SIDE... (each a square poster SIDE x SIDE)
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/child_cost.h"

namespace {

/// A map and view that render fast, so that a 65536-pixel poster is
/// minutes, not hours: most of its pixels escape within a few steps.
constexpr const char* kCode = "/FUIESNULXLARA";
constexpr const char* kView = "/B-1.5,2.5,1,-2";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: poster_bench OMBRITH SIDE...\n");
    return 2;
  }
  const std::string ombrith = std::filesystem::absolute(argv[1]).string();
  for (int i = 2; i < argc; ++i) {
    const std::string side = argv[i];
    const std::string folder = NewBenchFolder("ombrith_poster_bench");
    if (folder.empty()) return 1;
    const std::string size = "/X" + side + "," + side;
    const ChildCost plain = RunChild({ombrith, kCode, kView, size, "/S0", "--png", "/Oplain.png"}, folder);
    const ChildCost tiles = RunChild({ombrith, kCode, kView, size, "/S0", "--tiles", "poster"}, folder);
    std::filesystem::remove_all(folder);
    if (!plain.ok || !tiles.ok) {
      fprintf(stderr, "poster_bench: ombrith failed at %s\n", side.c_str());
      return 1;
    }
    printf("%s x %s: --png %7.2f s %7.1f MB peak | --tiles %7.2f s %7.1f MB peak | %.2f x the time\n",
           side.c_str(), side.c_str(), plain.seconds, plain.peakMegabytes, tiles.seconds, tiles.peakMegabytes,
           tiles.seconds / plain.seconds);
    fflush(stdout);
  }
  return 0;
}
