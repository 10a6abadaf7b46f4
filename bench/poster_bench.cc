// A poster's cost against the plain picture of the same map, view and size:
// wall time and peak memory (the child's max RSS, from wait4) of ombrith
// --png and of ombrith --tiles, each run as its own process in a fresh
// temporary folder, for each size asked.
// Usage: poster_bench OMBRITH SIDE... (each a square poster SIDE x SIDE)
#include <spawn.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

/// A map and view that render fast, so that a 65536-pixel poster is
/// minutes, not hours: most of its pixels escape within a few steps.
constexpr const char* kCode = "/FUIESNULXLARA";
constexpr const char* kView = "/B-1.5,2.5,1,-2";

struct ChildCost {
  bool ok = false;
  double seconds = 0;
  double peakMegabytes = 0;
};

ChildCost RunChild(std::vector<std::string> args, const std::string& folder) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  ChildCost cost;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
      cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return cost;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: poster_bench OMBRITH SIDE...\n");
    return 2;
  }
  const std::string ombrith = std::filesystem::absolute(argv[1]).string();
  for (int i = 2; i < argc; ++i) {
    const std::string side = argv[i];
    char pattern[] = "/tmp/ombrith_poster_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string folder = pattern;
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
