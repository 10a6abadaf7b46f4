#include "windowed/parameters/settings_copy.h"

void CopyFormToSettings(const FormValues& form, EngineSettings& settings) {
  settings.diskLevel = form.diskLevelIndex;
  settings.screenLevel = form.screenLevelIndex;
  settings.writeInfo = form.infoBox != 0 ? 1 : 0;
  settings.randomMode = form.randomBox != 0 ? kRandomNotGiven : kRandomOff;
  settings.writeMatrix = form.matlabBox != 0 ? 1 : 0;
  SetField(settings.specificCode, form.specificFractal.c_str());
  SetField(settings.outputName, form.outputFile.c_str());
  settings.left = form.leftBound;
  settings.right = form.rightBound;
  settings.bottom = form.bottomBound;
  settings.top = form.topBound;
  // The form holds sizes unsigned; the engine takes them as they are.
  settings.width = static_cast<int32_t>(form.width);
  settings.height = static_cast<int32_t>(form.height);
  settings.countLimit = form.maximumNumber;
  if (form.colormapBox != 0) {
    SetField(settings.colormapPath, form.colormapFile.c_str());
    settings.useColormap = 1;
  } else {
    settings.useColormap = 0;
  }
}
