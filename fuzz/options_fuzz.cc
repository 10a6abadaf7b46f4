// The console's option parser on any command line: the input is split at
// zero bytes into arguments. Every text field must stay terminated within
// its size, and the names built from the settings must fit their buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/options.h"
#include "engine/engine.h"
#include "engine/letter_code.h"
#include "engine/output_names.h"

namespace {

template <size_t N>
void CheckTerminated(const char (&field)[N]) {
  if (memchr(field, '\0', N) == nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"ombrith"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  args.push_back(current);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);  // as the system passes them

  Engine engine;
  ParseCommandLine(static_cast<int>(args.size()), argv.data(), engine, false);
  const EngineSettings& s = engine.settings;
  CheckTerminated(s.specificCode);
  CheckTerminated(s.outputName);
  CheckTerminated(s.colormapPath);
  if (s.useColormap != 0 && s.useColormap != 1) abort();

  const CoefficientSet set = DecodeLetters(s.specificCode, strlen(s.specificCode));
  // Code names are the twelve letters, a period and three letters; an output
  // name is no longer than the settings keep.
  for (bool matrix : {false, true}) {
    EngineSettings named = s;
    named.writeMatrix = matrix;
    if (ImageFileName(set, named).size() > kOutputNameSize - 1) abort();
  }
  if (InfoFileName(set).size() != 16) abort();
  return 0;
}
