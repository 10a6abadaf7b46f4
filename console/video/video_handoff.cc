#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/video/video_maker.h"

namespace {

constexpr const char* kVideoMaker = "ombrith-video";
/// Where an installed ombrith-video lies, from the folder of ombrith.
constexpr const char* kInstalledFromBin = "/../libexec/ombrith/";

/// The program's own file, from the kernel: not argv[0] nor PATH, which the
/// caller chooses.
std::string OwnPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::string(path, static_cast<size_t>(length));
}

}  // namespace

std::string VideoMakerPath(const std::string& self) {
  const std::string folder = self.substr(0, self.rfind('/'));
  const std::string beside = folder + "/" + kVideoMaker;
  if (access(beside.c_str(), X_OK) == 0) return beside;
  return folder + kInstalledFromBin + kVideoMaker;
}

int MakeAskedVideo(char** argv, const EngineSettings&, const VideoRequest&, const VideoPlan&,
                   const std::function<bool()>&) {
  const std::string maker = VideoMakerPath(OwnPath());
  fflush(stdout);
  fflush(stderr);
  execv(maker.c_str(), argv);
  fprintf(stderr, "ombrith: --video needs %s: %s\n", maker.c_str(), strerror(errno));
  return 1;
}
