// The control ids of the main dialog's form. The status window and the About
// box give their buttons the form's ids for OK and Quit.
#pragma once

#include <QString>

/// Control ids of the form, kept as the controls' object names
/// ("control1005") so that tests and tools find them.
enum MainDialogControl : int {
  kIdGenerate = 1,
  kIdQuit = 2,
  kIdRightBound = 1004,
  kIdTopBound = 1005,
  kIdLeftBound = 1006,
  kIdBottomBound = 1007,
  kIdWidth = 1008,
  kIdHeight = 1009,
  kIdRandomBox = 1010,
  kIdSpecificFractal = 1011,
  kIdDiskLevel = 1012,
  kIdScreenLevel = 1013,
  kIdMatlabBox = 1014,
  kIdLimitBox = 1015,
  kIdMaximumNumber = 1016,
  kIdInfoBox = 1017,
  kIdOutputToFileBox = 1018,
  kIdOutputFile = 1019,
  kIdBrowseOutput = 1020,
  kIdSaveParameterSet = 1021,
  kIdLoadParameterSet = 1022,
  kIdColormapBox = 1026,
  kIdColormapFile = 1027,
  kIdBrowseColormap = 1028,
  kIdPictures = 1029,
  kIdPngBox = 1030,
};

/// The object name of the control with this id.
QString ControlName(int id);
