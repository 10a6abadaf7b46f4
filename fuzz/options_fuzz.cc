// The console's option parser on any command line: the input is split at
// zero bytes into arguments. Every text setting must keep within its
// length, and the names built from the settings within theirs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/options.h"
#include "engine/finds/engine.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_kind.h"
#include "engine/picture/output_names.h"

namespace {

/// A text as the settings keep it: at most most characters, no zero byte.
void CheckKept(const std::string& text, size_t most) {
  if (text.size() > most || text.find('\0') != std::string::npos) abort();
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
  CheckKept(s.specificCode, kSpecificCodeSize - 1);
  CheckKept(s.outputName, kOutputNameSize - 1);
  CheckKept(s.colormapPath, kColormapPathSize - 1);
  // /O takes one word: an output name from the command line has no white space.
  if (s.outputName.find_first_of(" \t\n\v\f\r") != std::string::npos) abort();

  const CoefficientSet set = DecodeLetters(s.specificCode.c_str(), s.specificCode.size());
  // Code names are the twelve letters, a period and three letters; an output
  // name is no longer than the settings keep.
  for (const OutputKindRow& kind : kOutputKinds) {
    EngineSettings named = s;
    named.output = kind.kind;
    CheckKept(ImageFileName(set, named), kOutputNameSize - 1);
  }
  if (InfoFileName(set, s).size() != 16) abort();
  return 0;
}
