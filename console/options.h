// The console program's command line: the command it asks for, its options
// into EngineSettings, the usage text for an option it does not know, and
// the long options that start with "--".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/poster_command.h"
#include "console/rank.h"
#include "console/site.h"
#include "console/video/video_request.h"
#include "engine/finds/engine.h"

/// What a command line asks of the program.
enum class CommandOutcome {
  kRun,      ///< the command, with the settings read
  kDone,     ///< the usage text, --help or --version were printed: exit 0
  kRefused,  ///< a long option's value was wrong; error says which: exit 2
};

/// What a command line that runs does. Room for more: each is a case of
/// main's one switch.
enum class Command {
  kRun,         ///< the run the settings ask for: one map, or a random search
  kRank,        ///< --rank: our pictures, best score first
  kSite,        ///< --site: a web gallery of our pictures
  kNeighbours,  ///< --neighbours: the maps near --from's, not the map itself
  kVideo,       ///< --video: a zoom from --from's view, or a morph, instead of a run
  kStill,       ///< --still with --video: one frame of that video as a PNG
  kTiles,       ///< --tiles: one map as a poster of tiles, instead of a run
};

struct ParsedCommand {
  CommandOutcome outcome = CommandOutcome::kRun;
  Command command = Command::kRun;  ///< for kRun: which
  std::string fromPath;             ///< --from's picture, to be read before the options apply
  std::string error;                ///< for kRefused: one line, without "ombrith: " or a line end
  VideoRequest video;               ///< --video and its options, as read
  bool boundsGiven = false;         ///< /B: a video starts at its view, not the picture's
  VideoPlan videoPlan;              ///< for kVideo: the views and frames, from PlanAskedVideo
  RankRequest rank;                 ///< for kRank: the files and folders, --rescore and /Sn
  TilesRequest tiles;               ///< --tiles and its options, as read
  SiteRequest site;                 ///< for kSite: the site's folder and the folders of finds
};

/// Reads the options after the program name into engine's settings, over
/// what they hold, and says which command they ask for. Sends the usage text
/// for an unknown option through engine and prints --help and --version,
/// all only when speak; a quiet pass finds --from and any error without a
/// word. A video is planned afterwards, by PlanAskedVideo.
ParsedCommand ParseCommandLine(int argc, const char* const* argv, Engine& engine, bool speak = true);

/// For a command line that runs: plans the video parsed asks for into
/// parsed.videoPlan, or refuses parsed with what is wrong (video options
/// without --video included). picture: the view and size the settings held
/// before the options (the --from picture's); s: the settings read.
void PlanAskedVideo(ParsedCommand& parsed, const PictureFrame& picture, const EngineSettings& s);

/// True when the settings ask for a random search: /R+, or no /R and no
/// map named.
bool AsksRandomRun(const EngineSettings& s);

/// The long options' names ("--png", ...), in the order --help lists them.
std::vector<std::string> LongOptionNames();

/// The level of /Sn or /Dn, given the text after the letter: one character,
/// its code minus that of "0", whatever it is.
int32_t LevelOf(const char* value);

/// Sends the usage text, 27 level-1 messages.
void SendUsage(Engine& engine);
