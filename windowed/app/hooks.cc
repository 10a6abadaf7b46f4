/*
 * Ties the engine to the run's status window through the shared messageWindow, which the message
 * and stop hooks look up at each call: while it is null, messages are dropped and no stop is
 * requested.
 */
#include "windowed/app/hooks.h"

#include "engine/hooks.h"
#include "windowed/pictures/picture_notices.h"
#include "windowed/run/generation.h"
#include "windowed/run/status_window.h"

namespace {

void ShowInStatusWindow(const char* text) {
  if (messageWindow != nullptr) messageWindow->AppendMessage(text);
}

bool AbortRequested() { return messageWindow != nullptr && messageWindow->abortRequested; }

void TellPictureWritten(const char* name, const PictureText& text) {
  PictureNotices::Instance().Announce(name, text);
}

}  // namespace

EngineHooks WindowedHooks() {
  PictureNotices::Instance();  // made here, on the user-interface thread
  EngineHooks hooks;
  hooks.ScreenSink = ShowInStatusWindow;
  hooks.StopRequested = AbortRequested;
  hooks.PictureWritten = TellPictureWritten;
  hooks.programName = "drovik";
  return hooks;
}

Engine& SharedEngine() {
  // Built on the first call, which thereby also makes PictureNotices; later calls return the same
  // engine.
  static Engine engine(WindowedHooks());
  return engine;
}
