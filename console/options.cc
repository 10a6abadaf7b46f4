#include "console/options.h"

#include <cstdio>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/run_entries.h"
#include "engine/run_log.h"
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

/// A level option looks at one character: its code minus that of "0".
int32_t LevelOf(const char* value) { return static_cast<signed char>(value[0]) - '0'; }

bool IsPlus(const char* value) { return value[0] == '+'; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

}  // namespace

void SendUsage() {
  for (const char* line : kUsage) LogMessage(line, kNormal);
}

bool ParseCommandLine(int argc, const char* const* argv) {
  EngineSettings& s = engineSettings;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '/' && arg[0] != '-') continue;
    const char* value = arg[1] != '\0' ? arg + 2 : arg + 1;
    switch (UpperAscii(arg[1])) {
      case 'B': sscanf(value, "%lf,%lf,%lf,%lf", &s.left, &s.right, &s.top, &s.bottom); break;
      case 'C':
        if (i + 1 < argc) {
          SetField(s.colormapPath, argv[++i]);
          s.useColormap = 1;
        } else {
          LogMessage("Error, no colormap file specified with C parameter: using default colormap\n",
                     kNormal);
        }
        break;
      case 'D': s.diskLevel = LevelOf(value); break;
      case 'F': SetField(s.specificCode, value); break;
      case 'I': s.writeInfo = IsPlus(value); break;
      case 'M': s.writeMatrix = IsPlus(value); break;
      case 'N': sscanf(value, "%d", &s.countLimit); break;
      case 'O': sscanf(value, "%511s", s.outputName); break;
      case 'R': s.randomMode = IsPlus(value) ? kRandomOn : kRandomOff; break;
      case 'S': s.screenLevel = LevelOf(value); break;
      case 'X': sscanf(value, "%d,%d", &s.width, &s.height); break;
      default:
        // "--version" alone among the double-dash words; every other one is
        // unknown like any option.
        if (strcmp(arg, "--version") == 0) {
          printf("ombrith %s\n", kProgramVersion);
        } else {
          SendUsage();
        }
        return false;
    }
  }
  return true;
}
