// The hooks through which the engine talks back to its front end. A front
// end hands them to its Engine once; each hook carries its own context (a
// lambda capturing the window or watch it answers from), so no front end
// needs a global to answer the engine.
#pragma once

#include <functional>
#include <string>

#include "engine/picture/picture_text.h"

/// A front end's hooks. Any may be empty: nothing is shown, a random run
/// never stops on its own, nobody hears of finished pictures.
struct EngineHooks {
  /// Shows the screen copy of a message (its "%%" already turned into "%").
  std::function<void(const char* text)> ScreenSink;
  /// True when a random run is to stop. Polled before every map step of the
  /// search, so it must answer at once and cheaply.
  std::function<bool()> StopRequested;
  /// Told the name of each picture file once it is complete on disk, and the
  /// exact map, view and size it shows, on the thread that runs the engine.
  std::function<void(const char* name, const PictureText& text)> PictureWritten;
  /// The program, as a PNG's Software text names it.
  std::string programName = "ombrith";
};
