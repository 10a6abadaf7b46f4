#include "engine/picture/output_names.h"

#include <sys/stat.h>

#include "engine/files/regular_file.h"
#include "engine/map/letter_code.h"
#include "engine/picture/output_kind.h"

namespace {

std::string CodeName(const CoefficientSet& set, const char* extension) {
  return std::string(EncodeLetters(set).text) + extension;
}

/// True when a run names each picture by its code: a random run that may
/// write more than one.
bool NamesPicturesByCode(const EngineSettings& s) { return s.randomMode == RandomMode::kOn && s.countLimit != 1; }

}  // namespace

std::string ImageFileName(const CoefficientSet& set, const EngineSettings& s) {
  const bool codeNamed = NamesPicturesByCode(s) || s.outputName.empty();
  const char* extension = OutputKindRowOf(s.output).extension;
  return AwayFromSource(codeNamed ? CodeName(set, extension) : s.outputName, set, s, extension);
}

std::string NpyFileName(const CoefficientSet& set, const EngineSettings& s, bool randomRun) {
  if (s.npyPath.empty()) return {};
  std::string name = s.npyPath;
  if (randomRun && s.countLimit != 1) {
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // A dot that starts the last part of the name (".npy") is no extension.
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    std::string code = EncodeLetters(set).text;  // "CODE.": the dot goes first here
    code.pop_back();
    name.insert(extension ? dot : name.size(), "." + code);
  }
  return AwayFromSource(name, set, s, "npy");
}

std::string InfoFileName(const CoefficientSet& set, const EngineSettings& s) {
  return AwayFromSource(CodeName(set, "TXT"), set, s, "TXT");
}

std::string AwayFromSource(std::string name, const CoefficientSet& set, const EngineSettings& s,
                           const char* extension) {
  if (!SameFile(name, s.sourcePicture)) return name;
  std::string code = EncodeLetters(set).text;  // "CODE."
  code.pop_back();
  // The source may carry the sized name itself (a find rendered again at
  // its own size): then a number goes in.
  return SizedName(code, s, extension, [&s](const std::string& n) { return SameFile(n, s.sourcePicture); });
}

std::string AwayFromExisting(std::string name, const std::string& code, const EngineSettings& s,
                             const char* extension) {
  const auto taken = [](const std::string& n) {
    struct stat info {};
    return lstat(n.c_str(), &info) == 0;
  };
  return taken(name) ? SizedName(code, s, extension, taken) : name;
}

std::string SizedName(const std::string& code, const EngineSettings& s, const char* extension,
                      const std::function<bool(const std::string&)>& taken) {
  const std::string stem = code + "." + std::to_string(s.width) + "x" + std::to_string(s.height) + ".";
  for (int copy = 1;; ++copy) {
    std::string name = stem + (copy > 1 ? std::to_string(copy) + "." : std::string()) + extension;
    if (!taken(name)) return name;
  }
}
