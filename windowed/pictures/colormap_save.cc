#include "windowed/pictures/colormap_save.h"

#include "windowed/parameters/whole_file.h"

std::string ColormapText(const CycleColours& colours) {
  std::string text;
  for (int entry = kColourCycle - 1; entry >= 0; --entry) {
    const Rgb& c = colours[entry];
    text += std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + "\n";
  }
  return text;
}

bool SaveColormap(const std::string& path, const CycleColours& colours) {
  return WriteWholeFile(path, ColormapText(colours));
}
