/*
 * Makes the video within this process by passing the parsed request on; argv goes unused.
 */
#include "console/video/video_maker.h"
#include "console/video/video_run.h"

int MakeAskedVideo(char**, const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
                   const std::function<bool()>& stopRequested) {
  return RunZoomVideo(s, request, plan, stopRequested);
}
