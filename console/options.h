// The console program's command line: options into EngineSettings, the
// usage text for an option it does not know, and the long options that
// start with "--".
#pragma once

#include <cstdint>
#include <string>

#include "console/video_request.h"
#include "engine/finds/engine.h"

/// What a command line asks of the program.
enum class CommandOutcome {
  kRun,      ///< a run with the settings read
  kDone,     ///< the usage text, --help or --version were printed: exit 0
  kRefused,  ///< a long option's value was wrong; error says which: exit 2
};

struct ParsedCommand {
  CommandOutcome outcome = CommandOutcome::kRun;
  std::string fromPath;  ///< --from's picture, to be read before the options apply
  bool neighbours = false;  ///< --neighbours: the maps near --from's, not the map itself
  std::string error;     ///< for kRefused: one line, without "ombrith: " or a line end
  VideoRequest video;    ///< --video and its options, as read
  VideoPlan videoPlan;   ///< for kRun with a video: the views and frames, checked
};

/// Reads the options after the program name into engine's settings, over
/// what they hold. Sends the usage text for an unknown option through engine
/// and prints --help and --version, all only when speak; a quiet pass finds
/// --from and any error without a word.
ParsedCommand ParseCommandLine(int argc, const char* const* argv, Engine& engine, bool speak = true);

/// The level of /Sn or /Dn, given the text after the letter: one character,
/// its code minus that of "0", whatever it is.
int32_t LevelOf(const char* value);

/// Sends the usage text, 27 level-1 messages.
void SendUsage(Engine& engine);
