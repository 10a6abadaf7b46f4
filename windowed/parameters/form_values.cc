#include "windowed/parameters/form_values.h"

FormValues DefaultFormValues() {
  FormValues f;
  f.topBound = 5;
  f.leftBound = -5;
  f.rightBound = 5;
  f.bottomBound = -5;
  f.infoBox = 0;
  f.matlabBox = 0;
  f.limitBox = 0;
  f.randomBox = 1;
  f.diskLevelIndex = 0;
  f.screenLevelIndex = 2;
  f.maximumNumber = -1;
  f.outputToFileBox = 0;
  f.height = 480;
  f.width = 640;
  f.colormapBox = 0;
  return f;
}
