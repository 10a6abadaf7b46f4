#include "console/options.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/picture_source.h"
#include "console/shard_option.h"
#include "engine/colour/colour_modes.h"
#include "engine/colour/colouring.h"
#include "engine/colour/gradients.h"
#include "engine/files/output_file.h"
#include "engine/files/run_log.h"
#include "engine/files/text_encoding.h"
#include "engine/files/whole_number.h"
#include "engine/finds/engine.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_kind.h"
#include "engine/picture/picture_text.h"
#include "engine/video/video_kind.h"
#include "program_version.h"

namespace {

const char* const kUsage[] = {
    kProgramTitle,
    " Usage:\n",
    "All parameters must be preceeded by / or -\n",
    "Parameter   | Function\n",
    "Bl,r,t,b    | Specify bounds of display\n",
    "D(0,1,2)    | Set Disk Logging Level\n",
    "C filename  | Use colormap filename\n",
    "Fparameters | Generate Specific Fractal\n",
    "I(+/-)      | Generate Textfile with paramaters for each fractal\n",
    "M(+/-)      | Output to .MAT file for use with MATLAB\n",
    "Nn          | Generate n fractals (Random Mode Only)\n",
    "Ofilename   | Output image to specific file (do not include extension)\n",
    "R(+/-)      | Generate Random Fractals\n",
    "S(0,1,2)    | Set Screen Logging Level\n",
    "Xw,h        | Set the width and heignt of output image\n",
    "Notes:\n",
    "Colormaps are ascii fles of the same format as those used by WinFract\n",
    "Parameters D and S are not mutually exclusive.\n",
    "If R+ is specified, F and O are ignored\n",
    "If R is not specified and F is, R- is used\n",
    "The parameters after F are 12 letters A-Y\n",
    "When using R+ press any key to stop the program\n",
    "Logging Levels: 0=None; 1=Omit Testing Log; 2=Everything\n",
    "If the N parameter less than zero, fractals will be generated ad infinitum\n",
    "If O is not specified, a name will automatically be assigned\n",
    "The default parameters are:\n",
    "/B-5,5,5,-5 /D0 /I- /M- /N-1 /S2 /R+ /X640,480\n",
};

/// What the command line itself asks for, beside the settings it fills:
/// the options whose combinations are checked once all are read.
struct Asked {
  bool png = false;
  /// What /M- leaves written: a bitmap, or a PNG once --png (or --from's
  /// picture) asks for one.
  OutputKind picture = OutputKind::kBitmap;
  bool smoothing = false;
  bool colourmap = false;  ///< /C
  bool paletteName = false;
  bool colouring = false;  ///< --colour, --palette-speed or --palette-offset
  bool minScore = false;
  bool outputName = false;    ///< /O
  bool specificCode = false;  ///< /F
  bool coefficients = false;  ///< --coefficients
  bool bounds = false;        ///< /B
  bool neighbours = false;
  bool rank = false;
  bool site = false;
};

/// The palette names as --help lists them: "rainbow, ember, ...".
std::string PaletteNameList() {
  std::string list;
  for (const std::string_view name : GradientNames()) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

/// A bound of a video's length or rate as the messages show it: "0.01".
std::string BoundText(double bound) {
  char text[32];
  snprintf(text, sizeof text, "%.15g", bound);
  return text;
}

/// The numbers of text split at its commas, each a whole decimal number;
/// none when one is not.
std::optional<std::vector<double>> NumberList(const std::string& text) {
  std::vector<double> numbers;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::optional<double> number = ParseDecimalNumber(text.substr(start, comma - start));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string::npos) return numbers;
    start = comma + 1;
  }
}

bool IsPlus(const char* value) { return value[0] == '+'; }

/// The first word of value as sscanf's "%511s" reads it: white space skipped,
/// then up to 511 characters that are not; none when value is blank.
std::optional<std::string> FirstWord(const char* value) {
  static_assert(kOutputNameSize == 512, "the output name's size is in the format");
  char word[kOutputNameSize];
  if (sscanf(value, "%511s", word) != 1) return std::nullopt;
  return std::string(word);
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

/// What a long option's reader works on.
struct Reading {
  EngineSettings& s;
  Asked& asked;
  ParsedCommand& parsed;
  /// For an option that takes every argument after it: those arguments.
  std::vector<std::string> rest;
  /// Set by --help and --version: what to print before the program ends.
  void (*print)() = nullptr;
};

/// Applies a long option's value; returns what is wrong with it (the error
/// line), or nothing.
using Reader = std::string (*)(const std::string& value, Reading& r);

void PrintHelp();
void PrintVersion();
void PrintColourModes();

std::string ReadPng(const std::string&, Reading& r) {
  r.asked.png = true;
  r.asked.picture = OutputKind::kPng;
  if (r.s.output != OutputKind::kMatrix) r.s.output = r.asked.picture;  // /M+ outweighs it, whatever the order
  return {};
}

std::string ReadSmoothing(const std::string& value, Reading& r) {
  uint64_t number = 0;
  if (!ParseWholeNumber(value, 1, kMostSmoothing, number))
    return "--aa \"" + value + "\": needs a whole number from 1 to 8";
  r.s.smoothing = static_cast<int32_t>(number);
  r.asked.smoothing = true;
  return {};
}

std::string ReadFrom(const std::string& value, Reading& r) {
  if (value.empty()) return "--from needs a file name";
  r.parsed.fromPath = value;
  return {};
}

std::string ReadSeed(const std::string& value, Reading& r) {
  uint64_t number = 0;
  if (!ParseWholeNumber(value, 0, UINT32_MAX, number))
    return "--seed \"" + value + "\": needs a whole number from 0 to 4294967295";
  r.s.seed = static_cast<int64_t>(number);
  return {};
}

std::string ReadColourMode(const std::string& value, Reading& r) {
  const std::optional<ColourMode> mode = ColourModeOfName(value);
  if (!mode) return "--colour \"" + value + "\": needs " + ColourModeNames();
  r.s.colouring.mode = *mode;
  r.asked.colouring = true;
  return {};
}

std::string ReadPaletteName(const std::string& value, Reading& r) {
  if (!GradientOfName(value)) return "--palette \"" + value + "\": needs one of " + PaletteNameList();
  r.s.paletteName = value;
  // A named palette recolours a picture given with --from, as /C does.
  r.s.palette.reset();
  r.s.useColormap = false;
  r.asked.paletteName = true;
  return {};
}

std::string ReadPaletteSpeed(const std::string& value, Reading& r) {
  const std::optional<double> number = ParseDecimalNumber(value);
  if (!number || !(*number > 0)) return "--palette-speed \"" + value + "\": needs a decimal number above 0";
  r.s.colouring.speed = *number;
  r.asked.colouring = true;
  return {};
}

std::string ReadPaletteOffset(const std::string& value, Reading& r) {
  const std::optional<double> number = ParseDecimalNumber(value);
  if (!number) return "--palette-offset \"" + value + "\": needs a decimal number";
  r.s.colouring.offset = *number;
  r.asked.colouring = true;
  return {};
}

std::string ReadNpy(const std::string& value, Reading& r) {
  if (value.empty()) return "--npy needs a file name";
  // Seen now rather than after the whole picture is rendered.
  if (const std::string problem = OutputPlaceProblem(value); !problem.empty())
    return "--npy \"" + value + "\": " + problem;
  r.s.npyPath = value;
  return {};
}

// The video's options are read into parsed.video, and checked together,
// with the picture's view and size, by PlanAskedVideo.

std::string ReadVideo(const std::string& value, Reading& r) {
  if (!VideoKindOfName(value)) return "--video \"" + value + "\": needs a file name ending in .mp4 or .webm";
  r.parsed.video.path = value;
  return {};
}

std::string ReadZoomTo(const std::string& value, Reading& r) {
  r.parsed.video.othersGiven = true;
  const std::optional<std::vector<double>> numbers = NumberList(value);
  const bool point = numbers && numbers->size() == 3 && (*numbers)[2] > 0;
  const bool bounds =
      numbers && numbers->size() == 4 && (*numbers)[1] > (*numbers)[0] && (*numbers)[2] > (*numbers)[3];
  if (!point && !bounds)
    return "--zoom-to \"" + value +
           "\": needs l,r,t,b with right above left and top above bottom, or x,y,width with a width above 0";
  r.parsed.video.zoomTo = *numbers;
  return {};
}

// The length and the rate are bounded here, each by itself: a length and a
// rate out of reach can still multiply to a frame count that is not.

std::string ReadSeconds(const std::string& value, Reading& r) {
  r.parsed.video.othersGiven = true;
  const std::optional<double> number = ParseDecimalNumber(value);
  if (!number || !UsableVideoSeconds(*number))
    return "--seconds \"" + value + "\": needs a decimal number above 0 and at most " +
           BoundText(kMostVideoSeconds);
  r.parsed.video.seconds = *number;
  r.parsed.video.secondsGiven = true;
  return {};
}

std::string ReadFps(const std::string& value, Reading& r) {
  r.parsed.video.othersGiven = true;
  const std::optional<double> number = ParseDecimalNumber(value);
  if (!number || !UsableVideoFps(*number))
    return "--fps \"" + value + "\": needs a decimal number from " + BoundText(kLeastVideoFps) + " to " +
           BoundText(kMostVideoFps);
  r.parsed.video.fps = *number;
  return {};
}

std::string ReadEase(const std::string&, Reading& r) {
  r.parsed.video.ease = true;
  r.parsed.video.othersGiven = true;
  return {};
}

std::string ReadFrames(const std::string& value, Reading& r) {
  r.parsed.video.othersGiven = true;
  const size_t colon = value.find(':');
  uint64_t first = 0, last = 0;
  if (colon == std::string::npos || !ParseWholeNumber(value.substr(0, colon), 0, kMostVideoFrames, first) ||
      !ParseWholeNumber(value.substr(colon + 1), 0, kMostVideoFrames, last))
    return "--frames \"" + value + "\": needs first:last, two whole numbers of frames counted from 0";
  r.parsed.video.frames = std::make_pair(static_cast<int64_t>(first), static_cast<int64_t>(last));
  return {};
}

std::string ReadQuality(const std::string& value, Reading& r) {
  r.parsed.video.othersGiven = true;
  const std::optional<VideoQuality> quality = VideoQualityOfName(value);
  if (!quality) return "--quality \"" + value + "\": needs " + VideoQualityNames();
  r.parsed.video.quality = *quality;
  return {};
}

std::string ReadMorphTo(const std::string& value, Reading& r) {
  r.parsed.video.othersGiven = true;
  if (value.empty()) return "--morph-to needs a PNG file of this program or a code of twelve letters A to Y";
  r.parsed.video.morphTo = value;
  return {};
}

std::string ReadKeyframes(const std::string& value, Reading& r) {
  r.parsed.video.othersGiven = true;
  if (value.empty()) return "--keyframes needs a file name";
  r.parsed.video.keyframesPath = value;
  return {};
}

std::string ReadLoop(const std::string&, Reading& r) {
  r.parsed.video.othersGiven = true;
  r.parsed.video.loop = true;
  return {};
}

std::string ReadStill(const std::string& value, Reading& r) {
  uint64_t frame = 0;
  if (!ParseWholeNumber(value, 0, kMostVideoFrames - 1, frame))
    return "--still \"" + value + "\": needs a whole number of a frame, counted from 0";
  r.parsed.video.still = static_cast<int64_t>(frame);
  return {};
}

std::string ReadCoefficients(const std::string& value, Reading& r) {
  const std::optional<CoefficientSet> set = ParseCoefficientsText(value);
  if (!set) return "--coefficients \"" + value + "\": needs twelve decimal numbers a0,...,a11 separated by commas";
  r.s.coefficients = *set;
  r.s.specificCode.clear();
  r.asked.coefficients = true;
  return {};
}

std::string ReadFrame(const std::string& value, Reading& r) {
  if (value != "auto") return "--frame \"" + value + "\": needs auto";
  r.s.autoFrame = true;
  return {};
}

std::string ReadMinScore(const std::string& value, Reading& r) {
  const std::optional<double> least = ParseDecimalNumber(value);
  if (!least || !(*least >= 0 && *least <= 100))
    return "--min-score \"" + value + "\": needs a decimal number from 0 to 100";
  r.s.minScore = *least;
  r.asked.minScore = true;
  return {};
}

std::string ReadShard(const std::string& value, Reading& r) {
  auto [shard, problem] = ShardOfOption(value, ProcessEnvironment());
  if (!shard) return problem;
  r.s.shard = *shard;
  return {};
}

std::string ReadNeighbours(const std::string&, Reading& r) {
  r.asked.neighbours = true;
  return {};
}

std::string ReadRank(const std::string&, Reading& r) {
  if (r.rest.empty()) return "--rank needs files or folders";
  r.parsed.rank.paths = std::move(r.rest);
  r.parsed.rank.screenLevel = r.s.screenLevel;
  r.asked.rank = true;
  return {};
}

std::string ReadSite(const std::string&, Reading& r) {
  if (r.rest.size() < 2) return "--site needs a folder for the site and the folders of finds";
  r.parsed.site.folder = r.rest.front();
  r.parsed.site.sources.assign(r.rest.begin() + 1, r.rest.end());
  r.asked.site = true;
  return {};
}

std::string ReadRescore(const std::string&, Reading& r) {
  r.parsed.rank.rescore = true;
  return {};
}

std::string ReadTiles(const std::string& value, Reading& r) {
  if (value.empty()) return "--tiles needs a folder";
  r.parsed.tiles.folder = value;
  // The tiles are PNG pictures (or JPEG): the checks of smoothing and
  // colours that blend go by a PNG's.
  r.asked.picture = OutputKind::kPng;
  if (r.s.output != OutputKind::kMatrix) r.s.output = r.asked.picture;
  return {};
}

std::string ReadTileSize(const std::string& value, Reading& r) {
  uint64_t number = 0;
  if (!ParseWholeNumber(value, kLeastTileSize, kMostTileSize, number))
    return "--tile-size \"" + value + "\": needs a whole number from " + std::to_string(kLeastTileSize) + " to " +
           std::to_string(kMostTileSize);
  r.parsed.tiles.tileSize = static_cast<int32_t>(number);
  r.parsed.tiles.othersGiven = true;
  return {};
}

std::string ReadTileFormat(const std::string& value, Reading& r) {
  const std::optional<TileFormat> format = TileFormatOfName(value);
  if (!format) return "--tile-format \"" + value + "\": needs png or jpg";
  r.parsed.tiles.format = *format;
  r.parsed.tiles.othersGiven = true;
  return {};
}

std::string ReadHelp(const std::string&, Reading& r) {
  r.print = PrintHelp;
  return {};
}

std::string ReadVersion(const std::string&, Reading& r) {
  r.print = PrintVersion;
  return {};
}

/// The values of --quality, listed in --help under it.
void PrintQualities() {
  for (const VideoQualityRow& row : kVideoQualities) printf("              %-9s %s\n", row.name, row.help);
}

/// What follows a long option's name.
enum class Takes {
  kNothing,             ///< "--name"; "--name=VALUE" is refused
  kValue,               ///< "--name VALUE" or "--name=VALUE"
  kEveryArgumentAfter,  ///< whatever they are: a path may start with "/" or "-"
};

/// A long option.
struct LongOption {
  const char* name;
  Takes takes;
  Reader read;
  const char* help;               ///< its lines in --help
  void (*printList)() = nullptr;  ///< prints the lines of another table after help
  /// Only on --rank's command line, after nothing but /Sn and --rescore;
  /// elsewhere an option the program does not know.
  bool rankOnly = false;
};

/// The long options, in the order of --help.
const LongOption kLongOptions[] = {
    {"--png", Takes::kNothing, ReadPng,
     "--png         Write pictures as PNG, with the map, view and size inside\n"},
    {"--aa", Takes::kValue, ReadSmoothing,
     "--aa N        With --png: smooth edges, N x N samples a pixel (1 to 8)\n"},
    {"--from", Takes::kValue, ReadFrom,
     "--from FILE   Render the map, view, size and colormap of a PNG written by\n"
     "              this program; other options change what it says\n"},
    {"--seed", Takes::kValue, ReadSeed,
     "--seed N      Seed the random run with N (0 to 4294967295), not the clock\n"},
    {"--colour", Takes::kValue, ReadColourMode, "", PrintColourModes},
    {"--palette", Takes::kValue, ReadPaletteName,
     "--palette NAME\n"
     "              Colour with a named palette (listed below), not /C's\n"},
    {"--palette-speed", Takes::kValue, ReadPaletteSpeed,
     "--palette-speed X\n"
     "              Palette entries one count moves on: a number above 0 (1)\n"},
    {"--palette-offset", Takes::kValue, ReadPaletteOffset,
     "--palette-offset X\n"
     "              Palette entries added to every position (0); a speed or an\n"
     "              offset that is not whole blends two colours and needs --png\n"},
    {"--npy", Takes::kValue, ReadNpy,
     "--npy FILE    Also write the escape counts (uint8), or with --colour smooth\n"
     "              the positions (float32), as a NumPy .npy array\n"},
    {"--video", Takes::kValue, ReadVideo,
     "--video OUT   With --from: a video zooming from the picture's view to\n"
     "              --zoom-to's; OUT ends in .mp4 (H.264) or .webm (VP9)\n"},
    {"--zoom-to", Takes::kValue, ReadZoomTo,
     "--zoom-to l,r,t,b or x,y,width\n"
     "              The view the video ends at (widened to the picture's aspect)\n"},
    {"--seconds", Takes::kValue, ReadSeconds, "--seconds S   The video's length (10)\n"},
    {"--fps", Takes::kValue, ReadFps,
     "--fps F       Its frames a second (30); S x F rounded is its frame count\n"},
    {"--ease", Takes::kNothing, ReadEase,
     "--ease        Start and end the zoom gently, not at a constant rate\n"},
    {"--frames", Takes::kValue, ReadFrames,
     "--frames A:B  Only frames A to B, counted from 0, of the whole video: parts\n"
     "              that join into it without encoding again\n"},
    {"--quality", Takes::kValue, ReadQuality, "--quality Q   The video's quality, one of:\n", PrintQualities},
    {"--morph-to", Takes::kValue, ReadMorphTo,
     "--morph-to FILE|CODE\n"
     "              With --from and --video: a morph from the picture's map and\n"
     "              view to a PNG's of this program (FILE), or to a map CODE at\n"
     "              the start view, over --seconds\n"},
    {"--keyframes", Takes::kValue, ReadKeyframes,
     "--keyframes FILE\n"
     "              With --video: a morph through the maps and views of a\n"
     "              keyframe file (\"SECONDS MAP l,r,t,b\" a line), smoothly\n"},
    {"--loop", Takes::kNothing, ReadLoop,
     "--loop        Close a morph back to its first keyframe, so that the video\n"
     "              plays on forever; --seconds then gives the whole loop\n"},
    {"--still", Takes::kValue, ReadStill,
     "--still K     With --video OUT: write frame K of that video (from 0) as\n"
     "              OUT's name without its extension + \"-frame-K.png\", and no\n"
     "              video; the PNG renders again with --from\n"},
    {"--coefficients", Takes::kValue, ReadCoefficients,
     "--coefficients a0,...,a11\n"
     "              Render the map of these twelve coefficients (any numbers),\n"
     "              in place of /F's code\n"},
    {"--frame", Takes::kValue, ReadFrame,
     "--frame auto  Frame each picture on where its map escapes slowly, found in\n"
     "              a preview of the view /B gives, at the picture's aspect\n"},
    {"--min-score", Takes::kValue, ReadMinScore,
     "--min-score S With --png, a random run keeps only finds scoring at least S\n"
     "              (0 to 100) and searches on until /N pictures are kept; not\n"
     "              with /F or --from unless /R+\n"},
    {"--shard", Takes::kValue, ReadShard,
     "--shard K/N   Run part K (0 to N-1) of a random search, a video or a poster\n"
     "              split in N, as N processes anywhere; auto, auto/N: K (and N)\n"
     "              from Slurm's array or a Kubernetes Indexed Job; needs --seed\n"
     "              for a search\n"},
    {"--neighbours", Takes::kNothing, ReadNeighbours,
     "--neighbours  With --from: write the maps one letter step from the picture's\n"
     "              map (one coefficient up or down) as PNG pictures at its view,\n"
     "              size and colours, each named by its code; print their names\n"},
    {"--rank", Takes::kEveryArgumentAfter, ReadRank,
     "--rank FILE|FOLDER...\n"
     "              After nothing but /Sn and --rescore: print the PNG pictures\n"
     "              of this program best score first (score, Lyapunov, code,\n"
     "              file), then end; every argument after it is a file or folder\n",
     nullptr, true},
    {"--rescore", Takes::kNothing, ReadRescore,
     "--rescore     Before --rank: score again, by rendering it at one sample a\n"
     "              pixel, a picture without a Score text (else listed with -)\n",
     nullptr, true},
    {"--tiles", Takes::kValue, ReadTiles,
     "--tiles DIR   With /F or --from: the picture as a Deep Zoom poster in DIR:\n"
     "              NAME.dzi, its tiles in NAME_files/ and index.html to view\n"
     "              it (any size up to 1048576 a side, memory flat)\n"},
    {"--tile-size", Takes::kValue, ReadTileSize,
     "--tile-size N Tiles of N x N pixels and a border of 1 (254)\n"},
    {"--tile-format", Takes::kValue, ReadTileFormat,
     "--tile-format png|jpg\n"
     "              The tiles' kind (png)\n"},
    {"--site", Takes::kEveryArgumentAfter, ReadSite,
     "--site DIR FOLDER...\n"
     "              Write a web gallery of the PNG pictures of this program in\n"
     "              the folders into DIR (made when missing), best score first,\n"
     "              then end; every argument after it is a folder\n"},
    {"--help", Takes::kNothing, ReadHelp, "--help        Print this text\n"},
    {"--version", Takes::kNothing, ReadVersion, "--version     Print the program's name and version\n"},
};

const LongOption* LongOptionNamed(const std::string& name) {
  for (const LongOption& option : kLongOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

/// True when the command line is --rank's: "--rank" after nothing but /Sn
/// and --rescore.
bool IsRankCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rank") return true;
    const bool level = arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') && UpperAscii(arg[1]) == 'S';
    if (arg != "--rescore" && !level) return false;
  }
  return false;
}

/// How reading one long option went.
enum class LongStep { kRead, kUnknown, kEnds, kRefused };

/// Reads the long option at argv[i] ("--name", "--name VALUE" or
/// "--name=VALUE"), moving i past the arguments it takes.
LongStep ReadLongOption(int argc, const char* const* argv, int& i, bool rankCommandLine, Reading& r) {
  std::string name = argv[i];
  std::string value;
  bool hasValue = false;
  if (const size_t equals = name.find('='); equals != std::string::npos) {
    value = name.substr(equals + 1);
    name.resize(equals);
    hasValue = true;
  }
  const LongOption* option = LongOptionNamed(name);
  if (option == nullptr || (option->rankOnly && !rankCommandLine)) return LongStep::kUnknown;
  switch (option->takes) {
    case Takes::kNothing:
      if (hasValue) {
        r.parsed.error = name + " takes no value";
        return LongStep::kRefused;
      }
      break;
    case Takes::kValue:
      if (!hasValue) {
        if (i + 1 >= argc) {
          r.parsed.error = name + " needs a value";
          return LongStep::kRefused;
        }
        value = argv[++i];
      }
      break;
    case Takes::kEveryArgumentAfter:
      r.rest.assign(argv + i + 1, argv + argc);
      i = argc;
      break;
  }
  r.parsed.error = option->read(value, r);
  if (!r.parsed.error.empty()) return LongStep::kRefused;
  return r.print != nullptr ? LongStep::kEnds : LongStep::kRead;
}

/// Reads the option of one letter at argv[i] into s, moving i past the
/// argument /C takes; false for a letter it does not know.
bool ReadShortOption(int argc, const char* const* argv, int& i, Engine& engine, bool speak, Asked& asked) {
  EngineSettings& s = engine.settings;
  const char* arg = argv[i];
  const char* value = arg[1] != '\0' ? arg + 2 : arg + 1;
  switch (UpperAscii(arg[1])) {
    case 'B':
      sscanf(value, "%lf,%lf,%lf,%lf", &s.left, &s.right, &s.top, &s.bottom);
      asked.bounds = true;
      return true;
    case 'C':
      if (i + 1 < argc) {
        s.colormapPath = CutText(argv[++i], kColormapPathSize - 1);
        s.useColormap = true;
        s.palette.reset();  // a picture's own colours give way to the colormap named
        asked.colourmap = true;
      } else if (speak) {
        engine.LogMessage("Error, no colormap file specified with C parameter: using default colormap\n",
                          kNormal);
      }
      return true;
    case 'D': s.diskLevel = LevelOf(value); return true;
    case 'F':
      s.specificCode = CutText(value, kSpecificCodeSize - 1);
      s.coefficients.reset();
      asked.specificCode = true;
      return true;
    case 'I': s.writeInfo = IsPlus(value); return true;
    case 'M': s.output = IsPlus(value) ? OutputKind::kMatrix : asked.picture; return true;
    case 'N': sscanf(value, "%d", &s.countLimit); return true;
    case 'O':
      if (const std::optional<std::string> word = FirstWord(value)) s.outputName = *word;
      asked.outputName = true;
      return true;
    case 'R': s.randomMode = IsPlus(value) ? RandomMode::kOn : RandomMode::kOff; return true;
    case 'S': s.screenLevel = LevelOf(value); return true;
    case 'X': sscanf(value, "%d,%d", &s.width, &s.height); return true;
    default: return false;
  }
}

/// What --neighbours cannot be given with: it renders the maps near one
/// picture's, each at that picture's view, as PNG pictures named by their
/// codes.
std::string NeighboursConflictOf(const EngineSettings& s, const Asked& asked, bool fromGiven) {
  if (!fromGiven) return "--neighbours needs --from FILE: the picture whose map they are near";
  if (const OutputKindRow& kind = OutputKindRowOf(s.output); !kind.coloured)
    return std::string("--neighbours writes PNG pictures, and ") + kind.option + " " + kind.writes;
  if (s.randomMode == RandomMode::kOn)
    return "--neighbours renders the maps near one, and /R+ asks for a random run";
  if (asked.outputName) return "--neighbours names each picture by its code, and /O gives them one name";
  if (!s.npyPath.empty()) return "--npy names one file, and --neighbours writes many pictures";
  if (s.autoFrame) return "--neighbours renders at the picture's view, and --frame auto frames each anew";
  return {};
}

/// What --min-score cannot be given with: it keeps the finds of a random
/// run, and a run of one map (/F, --from or --neighbours without /R+) has
/// none to keep.
std::string MinScoreConflictOf(const EngineSettings& s, const Asked& asked, bool fromGiven) {
  if (!asked.minScore || s.randomMode == RandomMode::kOn) return {};
  const std::string keeps = "--min-score keeps the finds of a random run, and ";
  if (asked.neighbours) return keeps + "--neighbours renders the maps near one";
  if (asked.specificCode && !s.specificCode.empty()) return keeps + "/F renders one map";
  if (asked.coefficients) return keeps + "--coefficients renders one map";
  if (fromGiven) return keeps + "--from renders its picture's map";
  return {};
}

/// What --tiles cannot be given with: it renders one map, the one /F or
/// --from names, into a folder of its own.
std::string TilesConflictOf(const EngineSettings& s, const Asked& asked, const ParsedCommand& parsed) {
  const TilesRequest& tiles = parsed.tiles;
  if (tiles.folder.empty()) {
    return tiles.othersGiven ? "--tile-size and --tile-format go with --tiles DIR" : std::string();
  }
  if (s.output == OutputKind::kMatrix) return "--tiles writes a poster of pictures, and /M+ writes a text matrix";
  if ((!NamesAMap(s) && parsed.fromPath.empty()) || s.randomMode == RandomMode::kOn)
    return "--tiles needs one map: /F CODE or --from FILE, without /R+";
  if (asked.neighbours || !parsed.video.path.empty())
    return "--tiles makes a poster, and --neighbours and --video make other things: give one of them";
  if (!s.npyPath.empty() || asked.minScore) return "--tiles writes tiles alone: no --npy or --min-score";
  return PosterProblem(s, tiles);
}

/// The option that asks for colours between palette entries, named in the
/// message that it needs --png.
std::string BlendingOption(const Colouring& colouring) {
  if (ColourModeRowOf(colouring.mode).blends) return std::string("--colour ") + ColourModeName(colouring.mode);
  Colouring speedAlone = colouring;
  speedAlone.offset = 0;
  return ColoursArePaletteEntries(speedAlone) ? "--palette-offset that is not whole"
                                              : "--palette-speed that is not whole";
}

/// The combinations of long options that cannot work, whatever their order.
/// A smoothed picture given with --from may still become a text matrix: only
/// --aa on the command line asks for smoothing.
std::string ConflictOf(const EngineSettings& s, const Asked& asked, const ParsedCommand& parsed) {
  const bool fromGiven = !parsed.fromPath.empty();
  if (asked.neighbours) {
    if (std::string conflict = NeighboursConflictOf(s, asked, fromGiven); !conflict.empty()) return conflict;
  }
  if (std::string conflict = TilesConflictOf(s, asked, parsed); !conflict.empty()) return conflict;
  if (asked.coefficients && asked.specificCode)
    return "--coefficients and /F both name the map: give one of them";
  if (parsed.video.still && parsed.video.path.empty())
    return "--still needs --video OUT: the video whose frame it writes, and the name it is written by";
  // What is written, and the picture beneath a matrix that /M- would leave.
  const OutputKindRow& written = OutputKindRowOf(s.output);
  const OutputKindRow& picture = OutputKindRowOf(asked.picture);
  const OutputKindRow& rgb = FirstKindThat(&OutputKindRow::rgb);
  const OutputKindRow& scored = FirstKindThat(&OutputKindRow::scored);
  const auto writes = [](const OutputKindRow& kind) { return std::string(kind.option) + " writes " + kind.writes; };
  if (asked.png && written.kind != OutputKind::kPng) {
    return writes(OutputKindRowOf(OutputKind::kPng)) + ", " + written.option + " " + written.writes +
           ": give one of them";
  }
  if (asked.smoothing && !written.coloured) return "--aa smooths a picture, and " + writes(written);
  // A video's frames are RGB, whatever picture the options would write.
  const bool rgbAnyway = fromGiven || !parsed.video.path.empty();
  if (asked.smoothing && !picture.rgb && !rgbAnyway) return std::string("--aa needs ") + rgb.option;
  if (std::string conflict = MinScoreConflictOf(s, asked, fromGiven); !conflict.empty()) return conflict;
  if (asked.minScore && !picture.scored)
    return std::string("--min-score needs ") + scored.option + ": only a " + scored.name + " picture is scored";
  if ((asked.colouring || asked.paletteName) && !written.coloured)
    return "--colour and --palette colour a picture, and " + writes(written);
  if (asked.paletteName && asked.colourmap)
    return "--palette and /C both choose the colours: give one of them";
  if (asked.colouring && !ColoursArePaletteEntries(s.colouring) && !picture.rgb && !rgbAnyway)
    return BlendingOption(s.colouring) + " blends colours and needs " + rgb.option;
  return {};
}

/// What a command line that was read in full asks to run: --rank's list,
/// a video instead of any run, the maps near a picture's, or the run.
Command CommandOf(const ParsedCommand& parsed, const Asked& asked) {
  if (asked.rank) return Command::kRank;
  if (asked.site) return Command::kSite;
  if (!parsed.video.path.empty()) return parsed.video.still ? Command::kStill : Command::kVideo;
  if (asked.neighbours) return Command::kNeighbours;
  if (!parsed.tiles.folder.empty()) return Command::kTiles;
  return Command::kRun;
}

/// What --shard cannot split. Each command says here whether it can: a
/// random search (its seeded sub-runs dealt out) and a video (its frames
/// cut into parts) can; a single picture cannot, nor can the commands that
/// read or list. A poster in tiles can: its subtrees are dealt out.
std::string ShardConflictOf(const EngineSettings& s, const ParsedCommand& parsed) {
  if (!s.shard) return {};
  switch (parsed.command) {
    case Command::kRank: return "--shard splits a search, a video or a poster, and --rank lists pictures: give one of them";
    case Command::kNeighbours: return "--shard splits a search, a video or a poster, and --neighbours renders the maps near one";
    case Command::kSite: return "--shard splits a search, a video or a poster, and --site writes a gallery of pictures";
    case Command::kVideo:
      if (parsed.video.frames) return "--shard chooses each part's frames, and --frames names them: give one of them";
      return {};
    case Command::kStill: return "--shard splits a search, a video or a poster, and --still writes one frame";
    case Command::kTiles: return {};
    case Command::kRun: break;
  }
  if (!AsksRandomRun(s)) return "--shard splits a random search, a video or a poster, and this run renders one picture";
  if (s.seed < 0) return "--shard needs --seed S: every shard must search from the same seed";
  return {};
}

void PrintHelp() {
  for (const char* line : kUsage) fputs(line, stdout);
  fputs("\nLong options:\n", stdout);
  for (const LongOption& option : kLongOptions) {
    fputs(option.help, stdout);
    if (option.printList != nullptr) option.printList();
  }
  printf("Palettes: %s\n", PaletteNameList().c_str());
}

void PrintVersion() { printf("ombrith %s\n", kProgramVersion); }

/// The column the help's descriptions start at, and the widest line that
/// wrapped help text makes.
constexpr size_t kHelpIndent = 14;
constexpr size_t kHelpWidth = 74;

/// text in lines of at most kHelpWidth characters, broken at its spaces,
/// after first and then each indented to kHelpIndent.
std::string WrappedHelp(const std::string& first, const std::string& text) {
  std::string wrapped = first, line = first;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string word = text.substr(start, end - start);
    const bool fresh = line.size() <= kHelpIndent;
    if (!fresh && line.size() + 1 + word.size() > kHelpWidth) {
      wrapped += "\n";
      line.assign(kHelpIndent, ' ');
      wrapped += line;
    } else if (!fresh) {
      line += ' ';
      wrapped += ' ';
    }
    line += word;
    wrapped += word;
    start = end + 1;
  }
  return wrapped + "\n";
}

/// --colour's help: each colour mode (kColourModes) with what it does,
/// "cycle (count mod 120, the default), smooth (...; needs --png) or
/// histogram (...)", wrapped.
void PrintColourModes() {
  std::vector<std::string> modes;
  for (const ColourModeRow& row : kColourModes) {
    std::string mode = std::string(row.name) + " (" + row.help;
    if (row.mode == Colouring{}.mode) mode += ", the default";
    if (row.blends) mode += std::string("; needs ") + FirstKindThat(&OutputKindRow::rgb).option;
    modes.push_back(mode + ")");
  }
  fputs(WrappedHelp("--colour MODE ", AlternativesText(modes)).c_str(), stdout);
}

/// The map --morph-to names: twelve letters A to Y, twelve coefficients, or
/// else a PNG of ours, whose view it takes as well.
std::string ReadMorphTarget(const std::string& given, MorphTarget& target) {
  bool code = given.size() == 12;
  for (const char c : given) code = code && c >= 'A' && c <= 'Y';
  if (code) {
    target.set = DecodeLetters(given.c_str(), given.size());
    return {};
  }
  if (const std::optional<CoefficientSet> set = ParseCoefficientsText(given)) {
    target.set = *set;
    return {};
  }
  const auto [picture, problem] = ReadPictureText(given.c_str());
  if (!picture) return "--morph-to " + PrintableText(given) + ": " + problem;
  target.set = picture->set;
  target.view = ViewBounds{picture->frame.left, picture->frame.right, picture->frame.top, picture->frame.bottom};
  return {};
}

/// Reads what --morph-to and --keyframes name into request; the problem
/// with it, if any.
std::string ReadMorphInputs(VideoRequest& request) {
  if (!request.morphTo.empty()) {
    MorphTarget target;
    if (std::string problem = ReadMorphTarget(request.morphTo, target); !problem.empty()) return problem;
    request.target = target;
  }
  if (!request.keyframesPath.empty()) {
    auto [keyframes, problem] = ReadKeyframesFile(request.keyframesPath);
    if (!problem.empty()) return problem;
    request.keyframes = std::move(keyframes);
  }
  return {};
}

}  // namespace

bool AsksRandomRun(const EngineSettings& s) {
  return s.randomMode == RandomMode::kOn || (s.randomMode == RandomMode::kNotGiven && !NamesAMap(s));
}

int32_t LevelOf(const char* value) { return static_cast<signed char>(value[0]) - '0'; }

void SendUsage(Engine& engine) {
  for (const char* line : kUsage) engine.LogMessage(line, kNormal);
}

std::vector<std::string> LongOptionNames() {
  std::vector<std::string> names;
  for (const LongOption& option : kLongOptions) names.push_back(option.name);
  return names;
}

ParsedCommand ParseCommandLine(int argc, const char* const* argv, Engine& engine, bool speak) {
  ParsedCommand parsed;
  Asked asked;
  Reading r{engine.settings, asked, parsed, {}, nullptr};
  if (r.s.output != OutputKind::kMatrix) asked.picture = r.s.output;
  const bool rankCommandLine = IsRankCommandLine(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '/' && arg[0] != '-') continue;
    if (ReadShortOption(argc, argv, i, engine, speak, asked)) continue;
    // A long option is ours; any other unknown letter, and an unknown long
    // option, gets the usage text.
    const LongStep step = arg[0] == '-' && arg[1] == '-' ? ReadLongOption(argc, argv, i, rankCommandLine, r)
                                                         : LongStep::kUnknown;
    if (step == LongStep::kRead) continue;
    parsed.outcome = step == LongStep::kRefused ? CommandOutcome::kRefused : CommandOutcome::kDone;
    if (!speak) return parsed;
    if (step == LongStep::kEnds) r.print();
    if (step == LongStep::kUnknown) SendUsage(engine);
    return parsed;
  }
  parsed.error = ConflictOf(engine.settings, asked, parsed);
  if (!parsed.error.empty()) parsed.outcome = CommandOutcome::kRefused;
  parsed.boundsGiven = asked.bounds;
  parsed.command = CommandOf(parsed, asked);
  if (parsed.outcome == CommandOutcome::kRun) {
    parsed.error = ShardConflictOf(engine.settings, parsed);
    if (!parsed.error.empty()) parsed.outcome = CommandOutcome::kRefused;
  }
  return parsed;
}

void PlanAskedVideo(ParsedCommand& parsed, const PictureFrame& picture, const EngineSettings& s) {
  if (parsed.outcome != CommandOutcome::kRun) return;
  // /B names the start view itself, at the video's size; otherwise it is
  // the picture's own view at the picture's own size.
  std::optional<PictureFrame> start;
  if (!parsed.fromPath.empty()) {
    start = PictureFrame::Of(s);
    if (!parsed.boundsGiven) {
      start->width = picture.width;
      start->height = picture.height;
    }
  }
  if (std::string problem = ReadMorphInputs(parsed.video); !problem.empty()) {
    parsed.error = problem;
    parsed.outcome = CommandOutcome::kRefused;
    return;
  }
  auto [plan, problem] = PlanVideo(s, parsed.video, start);
  if (plan) parsed.videoPlan = *plan;
  parsed.error = problem;
  if (!parsed.error.empty()) parsed.outcome = CommandOutcome::kRefused;
}
