#include "windowed/parameters/settings_copy.h"

#include "engine/picture/output_kind.h"

void CopyFormToSettings(const FormValues& form, bool png, EngineSettings& settings) {
  settings.diskLevel = form.diskLevelIndex;
  settings.screenLevel = form.screenLevelIndex;
  settings.writeInfo = form.infoBox != 0;
  settings.randomMode = form.randomBox != 0 ? RandomMode::kNotGiven : RandomMode::kOff;
  settings.output = OutputKindOf(form.matlabBox != 0, png);
  settings.specificCode = CutText(form.specificFractal, kSpecificCodeSize - 1);
  settings.outputName = CutText(form.outputFile, kOutputNameSize - 1);
  settings.left = form.leftBound;
  settings.right = form.rightBound;
  settings.bottom = form.bottomBound;
  settings.top = form.topBound;
  // The form holds sizes unsigned; the engine takes them as they are.
  settings.width = static_cast<int32_t>(form.width);
  settings.height = static_cast<int32_t>(form.height);
  settings.countLimit = form.maximumNumber;
  if (form.colormapBox != 0) {
    settings.colormapPath = CutText(form.colormapFile, kColormapPathSize - 1);
    settings.useColormap = true;
  } else {
    settings.useColormap = false;
  }
}
