// The eighteen values of the main dialog's form, apart from any widget: what
// the data exchange fills, parameter-set files hold and a run is set up from.
#pragma once

#include <cstdint>
#include <string>

/// Most characters a form text keeps when it is read from a parameter-set
/// file; the output file may be as long as the engine's output name.
constexpr size_t kOutputFileChars = 511;
constexpr size_t kSpecificFractalChars = 259;
constexpr size_t kColormapFileChars = 259;

/// The form's members in the order of the data exchange. A freshly
/// constructed record is the dialog's state before its initialisation: zeros,
/// no list selection, empty texts; DefaultFormValues() is what the user sees.
struct FormValues {
  double bottomBound = 0;
  double leftBound = 0;
  double rightBound = 0;
  double topBound = 0;
  int32_t infoBox = 0;
  int32_t matlabBox = 0;
  int32_t randomBox = 0;
  int32_t limitBox = 0;
  int32_t diskLevelIndex = -1;    ///< selected item of the disk level list, -1: none
  int32_t screenLevelIndex = -1;  ///< selected item of the screen level list, -1: none
  int32_t maximumNumber = 0;
  int32_t outputToFileBox = 0;
  uint32_t height = 0;
  uint32_t width = 0;
  std::string specificFractal;
  std::string outputFile;
  std::string colormapFile;
  int32_t colormapBox = 0;

  bool operator==(const FormValues&) const = default;
};

/// The form as the dialog opens: bounds -5..5, 640 x 480, disk level 0,
/// screen level 2, random on, no count limit, everything else off or empty.
FormValues DefaultFormValues();
