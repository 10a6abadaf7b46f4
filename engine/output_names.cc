#include "engine/output_names.h"

#include "engine/letter_code.h"
#include "engine/regular_file.h"

namespace {

std::string CodeName(const CoefficientSet& set, const char* extension) {
  return std::string(EncodeLetters(set).text) + extension;
}

const char* PictureExtension(const EngineSettings& s) {
  return s.writeMatrix ? "MAT" : s.writePng ? "PNG" : "BMP";
}

}  // namespace

std::string ImageFileName(const CoefficientSet& set, const EngineSettings& s) {
  const bool codeNamed = (s.randomMode == RandomMode::kOn && s.countLimit != 1) || s.outputName.empty();
  const char* extension = PictureExtension(s);
  return AwayFromSource(codeNamed ? CodeName(set, extension) : s.outputName, set, s, extension);
}

std::string InfoFileName(const CoefficientSet& set, const EngineSettings& s) {
  return AwayFromSource(CodeName(set, "TXT"), set, s, "TXT");
}

std::string AwayFromSource(std::string name, const CoefficientSet& set, const EngineSettings& s,
                           const char* extension) {
  if (!SameFile(name, s.sourcePicture)) return name;
  const std::string stem =
      std::string(EncodeLetters(set).text) + std::to_string(s.width) + "x" + std::to_string(s.height) + ".";
  // The source may carry that name itself (a find rendered again at its
  // own size): then a number goes in, the first that does not name it.
  for (int copy = 1;; ++copy) {
    name = stem + (copy > 1 ? std::to_string(copy) + "." : std::string()) + extension;
    if (!SameFile(name, s.sourcePicture)) return name;
  }
}
