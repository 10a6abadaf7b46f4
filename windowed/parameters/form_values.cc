#include "windowed/parameters/form_values.h"

#include "engine/map/settings.h"

FormValues DefaultFormValues() {
  // The engine's defaults, as the form shows them; the limit and
  // output-to-file boxes are the form's own.
  const EngineSettings defaults;
  FormValues f;
  f.topBound = defaults.top;
  f.leftBound = defaults.left;
  f.rightBound = defaults.right;
  f.bottomBound = defaults.bottom;
  f.infoBox = defaults.writeInfo ? 1 : 0;
  f.matlabBox = defaults.output == OutputKind::kMatrix ? 1 : 0;
  f.limitBox = 0;
  f.randomBox = defaults.randomMode != RandomMode::kOff ? 1 : 0;
  f.diskLevelIndex = defaults.diskLevel;
  f.screenLevelIndex = defaults.screenLevel;
  f.maximumNumber = defaults.countLimit;
  f.outputToFileBox = 0;
  f.height = static_cast<uint32_t>(defaults.height);
  f.width = static_cast<uint32_t>(defaults.width);
  f.colormapBox = defaults.useColormap ? 1 : 0;
  return f;
}
