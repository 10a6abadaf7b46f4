// The hooks through which the engine talks back to its front end. Each
// program installs its own once at start-up; the run entries read them when
// a run starts and hand them down.
#pragma once

#include "engine/picture_text.h"

/// A front end's hooks. Any may be null: nothing is shown, a random run
/// never stops on its own, nobody hears of finished pictures.
struct EngineHooks {
  /// Shows the screen copy of a message (its "%%" already turned into "%").
  void (*ScreenSink)(const char* text) = nullptr;
  /// True when a random run is to stop. Polled before every map step of the
  /// search, so it must answer at once and cheaply.
  bool (*StopRequested)() = nullptr;
  /// Told the name of each picture file once it is complete on disk, and the
  /// exact map, view and size it shows, on the thread that runs the engine.
  void (*PictureWritten)(const char* name, const PictureText& text) = nullptr;
  /// The program, as a PNG's Software text names it.
  const char* programName = "ombrith";
};

/// Makes hooks the engine's hooks; returns the ones they replace.
EngineHooks InstallEngineHooks(const EngineHooks& hooks);

/// The hooks installed now.
EngineHooks InstalledEngineHooks();

/// Installs hooks for the lifetime of a scope (a test, say) and puts back
/// the ones before at its end.
class ScopedEngineHooks {
 public:
  explicit ScopedEngineHooks(const EngineHooks& hooks) : previous_(InstallEngineHooks(hooks)) {}
  ~ScopedEngineHooks() { InstallEngineHooks(previous_); }
  ScopedEngineHooks(const ScopedEngineHooks&) = delete;
  ScopedEngineHooks& operator=(const ScopedEngineHooks&) = delete;

 private:
  EngineHooks previous_;
};
