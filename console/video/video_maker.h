// Where ombrith's videos are made. FFmpeg's libraries take longer to load
// than most pictures take to render, so ombrith itself does not link them:
// asked for a video, it hands its command line on to ombrith-video, the same
// program with the encoder, installed beside it.
#pragma once

#include <functional>
#include <string>

#include "console/video/video_request.h"
#include "engine/map/settings.h"

/// Makes the video the command line argv asks for (request and plan, read
/// into s). In ombrith: replaces the process by ombrith-video with the same
/// argv, returning 1, said, only when that cannot be started; in
/// ombrith-video: RunZoomVideo, asking stopRequested between frames.
int MakeAskedVideo(char** argv, const EngineSettings& s, const VideoRequest& request, const VideoPlan& plan,
                   const std::function<bool()>& stopRequested);

/// The path of ombrith-video for the program at self: beside it (the build
/// folder), or else in ../libexec/ombrith/ (installed).
std::string VideoMakerPath(const std::string& self);
