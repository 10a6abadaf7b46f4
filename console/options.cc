#include "console/options.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/colouring.h"
#include "engine/engine.h"
#include "engine/gradients.h"
#include "engine/output_file.h"
#include "engine/output_kind.h"
#include "engine/run_log.h"
#include "engine/video_kind.h"
#include "engine/whole_number.h"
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

/// Where --help lists the colour modes (kColourModes), each with what it
/// does, wrapped after it.
constexpr const char* kColourModesHelp = "--colour MODE ";
/// The column the help's descriptions start at, and the widest line that
/// wrapped help text makes.
constexpr size_t kHelpIndent = 14;
constexpr size_t kHelpWidth = 74;

/// The long options, for --help.
const char* const kLongOptionHelp[] = {
    "Long options:\n",
    "--png         Write pictures as PNG, with the map, view and size inside\n",
    "--aa N        With --png: smooth edges, N x N samples a pixel (1 to 8)\n",
    "--from FILE   Render the map, view, size and colormap of a PNG written by\n",
    "              this program; other options change what it says\n",
    "--seed N      Seed the random run with N (0 to 4294967295), not the clock\n",
    kColourModesHelp,
    "--palette NAME\n",
    "              Colour with a named palette (listed below), not /C's\n",
    "--palette-speed X\n",
    "              Palette entries one count moves on: a number above 0 (1)\n",
    "--palette-offset X\n",
    "              Palette entries added to every position (0); a speed or an\n",
    "              offset that is not whole blends two colours and needs --png\n",
    "--npy FILE    Also write the escape counts (uint8), or with --colour smooth\n",
    "              the positions (float32), as a NumPy .npy array\n",
    "--video OUT   With --from: a video zooming from the picture's view to\n",
    "              --zoom-to's; OUT ends in .mp4 (H.264) or .webm (VP9)\n",
    "--zoom-to l,r,t,b or x,y,width\n",
    "              The view the video ends at (widened to the picture's aspect)\n",
    "--seconds S   The video's length (10)\n",
    "--fps F       Its frames a second (30); S x F rounded is its frame count\n",
    "--ease        Start and end the zoom gently, not at a constant rate\n",
    "--frames A:B  Only frames A to B, counted from 0, of the whole video: parts\n",
    "              that join into it without encoding again\n",
    "--quality Q   The video's quality, one of:\n",
    "--frame auto  Frame each picture on where its map escapes slowly, found in\n",
    "              a preview of the view /B gives, at the picture's aspect\n",
    "--min-score S With --png, a random run keeps only finds scoring at least S\n",
    "              (0 to 100) and searches on until /N pictures are kept; not\n",
    "              with /F or --from unless /R+\n",
    "--neighbours  With --from: write the maps one letter step from the picture's\n",
    "              map (one coefficient up or down) as PNG pictures at its view,\n",
    "              size and colours, each named by its code; print their names\n",
    "--rank FILE|FOLDER...\n",
    "              After nothing but /Sn and --rescore: print the PNG pictures\n",
    "              of this program best score first (score, Lyapunov, code,\n",
    "              file), then end; every argument after it is a file or folder\n",
    "--rescore     Before --rank: score again, by rendering it at one sample a\n",
    "              pixel, a picture without a Score text (else listed with -)\n",
    "--help        Print this text\n",
    "--version     Print the program's name and version\n",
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
  bool bounds = false;        ///< /B
  bool neighbours = false;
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

/// Reads the value of a colouring option into s; false, with parsed.error,
/// for a value it does not take.
bool ReadColouringOption(const std::string& name, const std::string& value, EngineSettings& s, Asked& asked,
                         ParsedCommand& parsed) {
  if (name == "--colour") {
    const std::optional<ColourMode> mode = ColourModeOfName(value);
    if (!mode) {
      parsed.error = "--colour \"" + value + "\": needs " + ColourModeNames();
      return false;
    }
    s.colouring.mode = *mode;
    asked.colouring = true;
  } else if (name == "--palette") {
    if (!GradientOfName(value)) {
      parsed.error = "--palette \"" + value + "\": needs one of " + PaletteNameList();
      return false;
    }
    s.paletteName = value;
    // A named palette recolours a picture given with --from, as /C does.
    s.palette.reset();
    s.useColormap = false;
    asked.paletteName = true;
  } else {
    const std::optional<double> number = ParseDecimalNumber(value);
    const bool speed = name == "--palette-speed";
    if (!number || (speed && !(*number > 0))) {
      parsed.error = name + " \"" + value + "\": needs a decimal number" + (speed ? " above 0" : "");
      return false;
    }
    (speed ? s.colouring.speed : s.colouring.offset) = *number;
    asked.colouring = true;
  }
  return true;
}

bool IsColouringOption(const std::string& name) {
  return name == "--colour" || name == "--palette" || name == "--palette-speed" || name == "--palette-offset";
}

bool IsVideoOption(const std::string& name) {
  return name == "--video" || name == "--zoom-to" || name == "--seconds" || name == "--fps" ||
         name == "--frames" || name == "--quality";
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

/// Reads the value of a video option into parsed.video; false, with
/// parsed.error, for a value it does not take. The values are checked
/// together, with the picture's view and size, once all are read.
bool ReadVideoOption(const std::string& name, const std::string& value, ParsedCommand& parsed) {
  VideoRequest& video = parsed.video;
  if (name == "--video") {
    if (!VideoKindOfName(value)) {
      parsed.error = "--video \"" + value + "\": needs a file name ending in .mp4 or .webm";
      return false;
    }
    video.path = value;
    return true;
  }
  video.othersGiven = true;
  if (name == "--zoom-to") {
    const std::optional<std::vector<double>> numbers = NumberList(value);
    const bool point = numbers && numbers->size() == 3 && (*numbers)[2] > 0;
    const bool bounds =
        numbers && numbers->size() == 4 && (*numbers)[1] > (*numbers)[0] && (*numbers)[2] > (*numbers)[3];
    if (!point && !bounds) {
      parsed.error = "--zoom-to \"" + value +
                     "\": needs l,r,t,b with right above left and top above bottom, or x,y,width with a width "
                     "above 0";
      return false;
    }
    video.zoomTo = *numbers;
  } else if (name == "--frames") {
    const size_t colon = value.find(':');
    uint64_t first = 0, last = 0;
    if (colon == std::string::npos || !ParseWholeNumber(value.substr(0, colon), 0, kMostVideoFrames, first) ||
        !ParseWholeNumber(value.substr(colon + 1), 0, kMostVideoFrames, last)) {
      parsed.error = "--frames \"" + value + "\": needs first:last, two whole numbers of frames counted from 0";
      return false;
    }
    video.frames = std::make_pair(static_cast<int64_t>(first), static_cast<int64_t>(last));
  } else if (name == "--quality") {
    const std::optional<VideoQuality> quality = VideoQualityOfName(value);
    if (!quality) {
      parsed.error = "--quality \"" + value + "\": needs " + VideoQualityNames();
      return false;
    }
    video.quality = *quality;
  } else if (name == "--seconds") {
    // Bounded here, each by itself: a length and a rate out of reach can
    // still multiply to a frame count that is not.
    const std::optional<double> number = ParseDecimalNumber(value);
    if (!number || !UsableVideoSeconds(*number)) {
      parsed.error = name + " \"" + value + "\": needs a decimal number above 0 and at most " +
                     BoundText(kMostVideoSeconds);
      return false;
    }
    video.seconds = *number;
  } else {
    const std::optional<double> number = ParseDecimalNumber(value);
    if (!number || !UsableVideoFps(*number)) {
      parsed.error = name + " \"" + value + "\": needs a decimal number from " + BoundText(kLeastVideoFps) +
                     " to " + BoundText(kMostVideoFps);
      return false;
    }
    video.fps = *number;
  }
  return true;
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

/// How reading one long option went.
enum class LongStep { kRead, kUnknown, kHelp, kVersion, kRefused };

/// Reads the long option at argv[i] ("--name", "--name VALUE" or
/// "--name=VALUE"), moving i past a value it takes.
LongStep ReadLongOption(int argc, const char* const* argv, int& i, EngineSettings& s, Asked& asked,
                        ParsedCommand& parsed) {
  std::string name = argv[i];
  std::string value;
  bool hasValue = false;
  if (const size_t equals = name.find('='); equals != std::string::npos) {
    value = name.substr(equals + 1);
    name.resize(equals);
    hasValue = true;
  }
  const bool takesValue = name == "--aa" || name == "--seed" || name == "--from" || name == "--npy" ||
                          name == "--frame" || name == "--min-score" || IsColouringOption(name) ||
                          IsVideoOption(name);
  if (name == "--help" || name == "--version" || name == "--png" || name == "--ease" ||
      name == "--neighbours") {
    if (hasValue) {
      parsed.error = name + " takes no value";
      return LongStep::kRefused;
    }
    if (name == "--png") {
      asked.png = true;
      asked.picture = OutputKind::kPng;
      if (s.output != OutputKind::kMatrix) s.output = asked.picture;  // /M+ outweighs it, whatever the order
    }
    if (name == "--ease") {
      parsed.video.ease = true;
      parsed.video.othersGiven = true;
    }
    if (name == "--neighbours") {
      asked.neighbours = true;
      parsed.neighbours = true;
    }
    return name == "--help" ? LongStep::kHelp : name == "--version" ? LongStep::kVersion : LongStep::kRead;
  }
  if (!takesValue) return LongStep::kUnknown;
  if (!hasValue) {
    if (i + 1 >= argc) {
      parsed.error = name + " needs a value";
      return LongStep::kRefused;
    }
    value = argv[++i];
  }
  uint64_t number = 0;
  if (name == "--aa") {
    if (!ParseWholeNumber(value, 1, kMostSmoothing, number)) {
      parsed.error = "--aa \"" + value + "\": needs a whole number from 1 to 8";
      return LongStep::kRefused;
    }
    s.smoothing = static_cast<int32_t>(number);
    asked.smoothing = true;
  } else if (name == "--seed") {
    if (!ParseWholeNumber(value, 0, UINT32_MAX, number)) {
      parsed.error = "--seed \"" + value + "\": needs a whole number from 0 to 4294967295";
      return LongStep::kRefused;
    }
    s.seed = static_cast<int64_t>(number);
  } else if (IsColouringOption(name)) {
    if (!ReadColouringOption(name, value, s, asked, parsed)) return LongStep::kRefused;
  } else if (IsVideoOption(name)) {
    if (!ReadVideoOption(name, value, parsed)) return LongStep::kRefused;
  } else if (name == "--frame") {
    if (value != "auto") {
      parsed.error = "--frame \"" + value + "\": needs auto";
      return LongStep::kRefused;
    }
    s.autoFrame = true;
  } else if (name == "--min-score") {
    const std::optional<double> least = ParseDecimalNumber(value);
    if (!least || !(*least >= 0 && *least <= 100)) {
      parsed.error = "--min-score \"" + value + "\": needs a decimal number from 0 to 100";
      return LongStep::kRefused;
    }
    s.minScore = *least;
    asked.minScore = true;
  } else if (name == "--npy") {
    if (value.empty()) {
      parsed.error = "--npy needs a file name";
      return LongStep::kRefused;
    }
    // Seen now rather than after the whole picture is rendered.
    if (const std::string problem = OutputPlaceProblem(value); !problem.empty()) {
      parsed.error = "--npy \"" + value + "\": " + problem;
      return LongStep::kRefused;
    }
    s.npyPath = value;
  } else {
    if (value.empty()) {
      parsed.error = "--from needs a file name";
      return LongStep::kRefused;
    }
    parsed.fromPath = value;
  }
  return LongStep::kRead;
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
  if (fromGiven) return keeps + "--from renders its picture's map";
  return {};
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
std::string ConflictOf(const EngineSettings& s, const Asked& asked, bool fromGiven) {
  if (asked.neighbours) {
    if (std::string conflict = NeighboursConflictOf(s, asked, fromGiven); !conflict.empty()) return conflict;
  }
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
  if (asked.smoothing && !picture.rgb && !fromGiven) return std::string("--aa needs ") + rgb.option;
  if (std::string conflict = MinScoreConflictOf(s, asked, fromGiven); !conflict.empty()) return conflict;
  if (asked.minScore && !picture.scored)
    return std::string("--min-score needs ") + scored.option + ": only a " + scored.name + " picture is scored";
  if ((asked.colouring || asked.paletteName) && !written.coloured)
    return "--colour and --palette colour a picture, and " + writes(written);
  if (asked.paletteName && asked.colourmap)
    return "--palette and /C both choose the colours: give one of them";
  if (asked.colouring && !ColoursArePaletteEntries(s.colouring) && !picture.rgb && !fromGiven)
    return BlendingOption(s.colouring) + " blends colours and needs " + rgb.option;
  return {};
}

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

/// Each colour mode with what it does, as --help lists them: "cycle (count
/// mod 120, the default), smooth (...; needs --png) or histogram (...)".
std::string ColourModesText() {
  std::vector<std::string> modes;
  for (const ColourModeRow& row : kColourModes) {
    std::string mode = std::string(row.name) + " (" + row.help;
    if (row.mode == Colouring{}.mode) mode += ", the default";
    if (row.blends) mode += std::string("; needs ") + FirstKindThat(&OutputKindRow::rgb).option;
    modes.push_back(mode + ")");
  }
  return AlternativesText(modes);
}

void PrintHelp() {
  for (const char* line : kUsage) fputs(line, stdout);
  fputs("\n", stdout);
  for (const char* line : kLongOptionHelp) {
    fputs(line == kColourModesHelp ? WrappedHelp(line, ColourModesText()).c_str() : line, stdout);
    if (std::strncmp(line, "--quality ", 10) == 0) {
      for (const VideoQualityRow& row : kVideoQualities)
        printf("              %-9s %s\n", row.name, row.help);
    }
  }
  printf("Palettes: %s\n", PaletteNameList().c_str());
}

}  // namespace

int32_t LevelOf(const char* value) { return static_cast<signed char>(value[0]) - '0'; }

void SendUsage(Engine& engine) {
  for (const char* line : kUsage) engine.LogMessage(line, kNormal);
}

ParsedCommand ParseCommandLine(int argc, const char* const* argv, Engine& engine, bool speak) {
  EngineSettings& s = engine.settings;
  // What the settings held before the options: --from's picture, whose
  // view a video of another size widens.
  const PictureFrame picture = PictureFrame::Of(s);
  ParsedCommand parsed;
  Asked asked;
  if (s.output != OutputKind::kMatrix) asked.picture = s.output;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '/' && arg[0] != '-') continue;
    const char* value = arg[1] != '\0' ? arg + 2 : arg + 1;
    switch (UpperAscii(arg[1])) {
      case 'B':
        sscanf(value, "%lf,%lf,%lf,%lf", &s.left, &s.right, &s.top, &s.bottom);
        asked.bounds = true;
        break;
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
        break;
      case 'D': s.diskLevel = LevelOf(value); break;
      case 'F':
        s.specificCode = CutText(value, kSpecificCodeSize - 1);
        asked.specificCode = true;
        break;
      case 'I': s.writeInfo = IsPlus(value); break;
      case 'M': s.output = IsPlus(value) ? OutputKind::kMatrix : asked.picture; break;
      case 'N': sscanf(value, "%d", &s.countLimit); break;
      case 'O':
        if (const std::optional<std::string> word = FirstWord(value)) s.outputName = *word;
        asked.outputName = true;
        break;
      case 'R': s.randomMode = IsPlus(value) ? RandomMode::kOn : RandomMode::kOff; break;
      case 'S': s.screenLevel = LevelOf(value); break;
      case 'X': sscanf(value, "%d,%d", &s.width, &s.height); break;
      default: {
        // A long option is ours; any other unknown letter, and an unknown
        // long option, gets the usage text.
        const LongStep step = arg[0] == '-' && arg[1] == '-' ? ReadLongOption(argc, argv, i, s, asked, parsed)
                                                             : LongStep::kUnknown;
        if (step == LongStep::kRead) break;
        parsed.outcome = step == LongStep::kRefused ? CommandOutcome::kRefused : CommandOutcome::kDone;
        if (!speak) return parsed;
        if (step == LongStep::kHelp) PrintHelp();
        if (step == LongStep::kVersion) printf("ombrith %s\n", kProgramVersion);
        if (step == LongStep::kUnknown) SendUsage(engine);
        return parsed;
      }
    }
  }
  parsed.error = ConflictOf(s, asked, !parsed.fromPath.empty());
  // The video is planned from the picture's view and size, which only the
  // second pass has: the quiet one runs before --from is read.
  if (parsed.error.empty() && speak) {
    // /B names the start view itself, at the video's size; otherwise it is
    // the picture's own view at the picture's own size.
    std::optional<PictureFrame> start;
    if (!parsed.fromPath.empty())
      start = asked.bounds ? PictureFrame::Of(s)
                           : PictureFrame{s.left, s.right, s.top, s.bottom, picture.width, picture.height};
    auto [plan, problem] = PlanVideo(s, parsed.video, start);
    if (plan) parsed.videoPlan = *plan;
    parsed.error = problem;
  }
  if (!parsed.error.empty()) parsed.outcome = CommandOutcome::kRefused;
  return parsed;
}
