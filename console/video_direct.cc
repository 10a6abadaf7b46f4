#include "console/video_maker.h"
#include "console/video_run.h"

int MakeAskedVideo(char**, const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
                   KeyWatch& keys) {
  return RunZoomVideo(s, request, plan, keys);
}
