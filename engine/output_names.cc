#include "engine/output_names.h"

#include "engine/letter_code.h"

namespace {

std::string CodeName(const CoefficientSet& set, const char* extension) {
  return std::string(EncodeLetters(set).text) + extension;
}

}  // namespace

std::string ImageFileName(const CoefficientSet& set, const EngineSettings& s) {
  const bool codeNamed = (s.randomMode == RandomMode::kOn && s.countLimit != 1) || s.outputName.empty();
  if (codeNamed) return CodeName(set, s.writeMatrix ? "MAT" : s.writePng ? "PNG" : "BMP");
  return s.outputName;
}

std::string InfoFileName(const CoefficientSet& set) { return CodeName(set, "TXT"); }
