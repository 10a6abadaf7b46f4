/*
 * Makes a video by replacing this process with the ombrith-video program. That program gets the
 * same argv to read for itself, so the settings, request and plan go unused here.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/video/video_maker.h"
#include "engine/files/own_program.h"

namespace {

constexpr const char* kVideoMaker = "ombrith-video";
/// Where an installed ombrith-video lies, from the folder of ombrith.
constexpr const char* kInstalledFromBin = "/../libexec/ombrith/";

}  // namespace

std::string VideoMakerPath(const std::string& self) {
  const std::string folder = self.substr(0, self.rfind('/'));
  const std::string beside = folder + "/" + kVideoMaker;
  if (access(beside.c_str(), X_OK) == 0) return beside;
  return folder + kInstalledFromBin + kVideoMaker;
}

int MakeAskedVideo(char** argv, const EngineSettings&, const VideoRequest&, const VideoPlan&,
                   const std::function<bool()>&) {
  const std::string maker = VideoMakerPath(OwnProgramPath());
  // Buffered text would vanish with the old process image, so both streams are flushed before
  // execv.
  fflush(stdout);
  fflush(stderr);
  execv(maker.c_str(), argv);
  // Reached only when execv failed, as success does not return.
  fprintf(stderr, "ombrith: --video needs %s: %s\n", maker.c_str(), strerror(errno));
  return 1;
}
