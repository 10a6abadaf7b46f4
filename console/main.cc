// ombrith: searches random quadratic maps for slowly escaping ones, or
// renders one map named by its letter code.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console_hooks.h"
#include "console/ending_signals.h"
#include "console/key_watch.h"
#include "console/options.h"
#include "console/picture_source.h"
#include "console/rank.h"
#include "console/site.h"
#include "console/screen_batch.h"
#include "console/video/video_maker.h"
#include "console/video/video_still.h"
#include "engine/files/text_encoding.h"
#include "engine/finds/engine.h"
#include "engine/finds/renderer.h"
#include "engine/map/letter_code.h"
#include "engine/map/neighbours.h"
#include "engine/picture/output_kind.h"
#include "engine/picture/output_names.h"
#include "engine/picture/picture_text.h"
#include "program_version.h"

namespace {

/// A bitmap too large for its format is refused before anything is written,
/// the log included. The refusal goes to standard error whatever the screen
/// level, as nothing else would say why no picture came; not to the screen as
/// well, where a terminal would show it twice.
bool SizeAcceptable(const EngineSettings& settings) {
  const std::string problem = PictureSizeProblem(settings);
  if (problem.empty()) return true;
  fprintf(stderr, "Error: %s\n", problem.c_str());
  return false;
}

/// A command line that cannot run: one line on standard error, exit 2,
/// before anything is written.
int Refuse(const std::string& what) {
  fprintf(stderr, "ombrith: %s\n", what.c_str());
  return 2;
}

/// Reads the command line into the engine's settings. --from's picture gives
/// the settings that every option then changes, whatever their order, so a
/// quiet first pass finds it before the options are read for good; a video
/// is planned from both. Returns the exit status when the program is to end
/// here; parsed holds what was read.
std::optional<int> ReadCommandLine(int argc, char** argv, Engine& engine, ParsedCommand& parsed) {
  const EngineSettings start = engine.settings;
  const ParsedCommand first = ParseCommandLine(argc, argv, engine, false);
  engine.settings = start;
  // --rank only reads pictures and prints: every signal keeps its default action.
  if (first.command != Command::kRank) InstallEndingSignalHandlers();
  if (first.outcome == CommandOutcome::kRun && !first.fromPath.empty()) {
    const std::string problem = LoadPictureSettings(first.fromPath.c_str(), engine.settings);
    if (!problem.empty()) return Refuse("--from " + PrintableText(first.fromPath) + ": " + problem);
  }
  const PictureFrame picture = PictureFrame::Of(engine.settings);
  parsed = ParseCommandLine(argc, argv, engine);
  PlanAskedVideo(parsed, picture, engine.settings);
  if (parsed.outcome == CommandOutcome::kDone) return 0;
  if (parsed.outcome == CommandOutcome::kRefused) return Refuse(parsed.error);
  return std::nullopt;
}

/// The run the settings ask for: one map, a random search, or the message
/// that there is nothing to render.
void RunAsAsked(Engine& engine) {
  const EngineSettings& s = engine.settings;
  const bool haveCode = NamesAMap(s);
  if (s.randomMode == RandomMode::kOff && !haveCode) {
    engine.LogMessage("No Specific Fractal Specified with parameter R-\n", kNormal);
  } else if (!AsksRandomRun(s)) {
    engine.RunSpecific();
  } else {
    engine.RunRandom();
  }
}

/// The map --neighbours starts from: the code --from's picture gives, or /F's
/// when one follows; none unless it is twelve letters A to Y, as the maps
/// one letter from it are then the only ones meant.
std::optional<CoefficientSet> NeighboursCentre(const std::string& code) {
  if (code.size() != 12) return std::nullopt;
  for (const char c : code) {
    if (!((c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y'))) return std::nullopt;
  }
  return DecodeLetters(code.c_str(), code.size());
}

/// Renders each map one letter step from centre as a specific run renders
/// its map, named by its exact letters: the code a specific run names a
/// picture by writes two letters alike (F as E, G as F), and two neighbours
/// would take one name. A name some file has already (a poster of that map)
/// gives way to the code and size, as a render from a picture does. The
/// written hook prints each name; a picture not written is a line on
/// standard error and exit status 1. A key press or Ctrl-C ends the run
/// between pictures.
int RenderNeighbours(Engine& engine, const CoefficientSet& centre, KeyWatch& keys) {
  int status = 0;
  for (const CoefficientSet& near : OneStepNeighbours(centre)) {
    if (keys.StopRequested()) break;
    const std::string code = ExactLetters(near).value_or(std::string());
    engine.settings.specificCode = code;
    const char* extension = OutputKindRowOf(engine.settings.output).extension;  // a PNG's: the options see to it
    engine.settings.outputName = AwayFromExisting(code + "." + extension, code, engine.settings, extension);
    engine.RunSpecific();
    if (engine.State().fractalCount == 0) {
      fprintf(stderr, "ombrith: --neighbours: %s could not be written\n", engine.settings.outputName.c_str());
      status = 1;
    }
  }
  return status;
}

/// A run of the engine: its log begun, work done, the summary written.
/// Returns work's exit status, or 1 when a file asked for is missing.
int InRun(Engine& engine, const std::function<int()>& work) {
  if (!SizeAcceptable(engine.settings)) return 1;
  engine.BeginRun("OmbrithLog.txt", 0);
  int status = work();
  engine.EndRun();
  // Scripts and schedulers retry on this status: a file asked for is missing.
  if (engine.State().failedCount > 0) status = 1;
  return status;
}

/// --neighbours: the maps near the one the settings hold, each a picture.
int RunNeighbours(Engine& engine, KeyWatch& keys) {
  const std::optional<CoefficientSet> centre = NeighboursCentre(engine.settings.specificCode);
  if (!centre)
    return Refuse("--neighbours needs a map of twelve letters A to Y, not \"" + engine.settings.specificCode +
                  "\"");
  // Standard output holds the names alone; the log keeps the rest.
  engine.settings.screenLevel = 0;
  engine.settings.randomMode = RandomMode::kOff;
  return InRun(engine, [&] { return RenderNeighbours(engine, *centre, keys); });
}

}  // namespace

int main(int argc, char** argv) {
  // Declared in this order so that they end in the reverse one: the engine
  // first, then the key watch (the terminal put back), then the screen, whose
  // end writes out whatever the engine sent last, the summary included.
  ScreenBatch screen(stdout);
  KeyWatch keys;
  ParsedCommand parsed;
  EngineHooks hooks = ConsoleHooks(screen, keys);
  // --neighbours lists each picture written, one name a line, for scripts.
  hooks.PictureWritten = [&screen, &parsed](const char* name, const PictureText&) {
    if (parsed.command == Command::kNeighbours) screen.Add((std::string(name) + "\n").c_str());
  };
  Engine engine(std::move(hooks));
  if (const std::optional<int> status = ReadCommandLine(argc, argv, engine, parsed)) return *status;
  switch (parsed.command) {
    case Command::kRank: return RankPictures(parsed.rank, stdout, stderr);
    case Command::kSite: return WriteSite(parsed.site, stdout, stderr);
    // A video is made instead of a run, without the run's log.
    case Command::kVideo:
      return MakeAskedVideo(argv, engine.settings, parsed.video, parsed.videoPlan,
                            [&keys] { return keys.StopRequested(); });
    // A still needs no encoder: ombrith writes it itself.
    case Command::kStill:
      return WriteStill(engine.settings, parsed.video, parsed.videoPlan, std::string("ombrith ") + kProgramVersion);
    case Command::kNeighbours: return RunNeighbours(engine, keys);
    case Command::kTiles: return MakePoster(engine.settings, parsed.tiles);
    case Command::kRun:
      return InRun(engine, [&engine] {
        RunAsAsked(engine);
        return 0;
      });
  }
  return 0;
}
