#include "engine/colour/palette.h"

#include <cerrno>
#include <cstring>

#include "engine/files/text_encoding.h"

namespace {

void SetEntry(Palette& palette, int entry, int red, int green, int blue) {
  uint8_t* e = &palette[static_cast<size_t>(entry) * 4];
  e[0] = static_cast<uint8_t>(blue);
  e[1] = static_cast<uint8_t>(green);
  e[2] = static_cast<uint8_t>(red);
  e[3] = 0;
}

struct Colour {
  int red = 0, green = 0, blue = 0;
};

bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// Reads one colour from a line as "%d %d %d" reads it: up to three signed
/// decimal numbers, each after optional white space, stopping at the first
/// that does not match; a number not read keeps its value. Each number is
/// kept modulo 256 digit by digit, so a number of any length wraps to its
/// low 8 bits as a short one does, with no overflow and no clamping.
/// Returns how many numbers it read.
int ScanColour(const char* line, Colour& colour) {
  int* fields[] = {&colour.red, &colour.green, &colour.blue};
  const char* p = line;
  int numbers = 0;
  for (int* field : fields) {
    while (IsScanSpace(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return numbers;
    unsigned low = 0;
    for (; *p >= '0' && *p <= '9'; ++p) low = (low * 10 + static_cast<unsigned>(*p - '0')) & 0xFF;
    *field = static_cast<int>(negative ? (256 - low) & 0xFF : low);
    ++numbers;
  }
  return numbers;
}

}  // namespace

void ReportColormapProblem(const MessageSink& messages, const char* problem, const char* path,
                           const char* reason) {
  messages.Send(problem, kNormal);
  messages.Send(PrintableText(path).c_str(), kNormal);
  if (reason != nullptr) {
    messages.Send(" - ", kNormal);
    messages.Send(reason, kNormal);
  }
  messages.Send(" - using default colormap\n", kNormal);
}

Palette BuiltinPalette() {
  // Each 20-entry ramp rises by a = trunc(j x 12.8) or falls by 255 - a.
  Palette palette{};
  for (int i = 0; i < kColourCycle; ++i) {
    const int a = static_cast<int>((i % 20) * 12.8);
    const int fall = 255 - a;
    switch (i / 20) {
      case 0: SetEntry(palette, i, 255, a, 0); break;
      case 1: SetEntry(palette, i, fall, 255, 0); break;
      case 2: SetEntry(palette, i, 0, 255, a); break;
      case 3: SetEntry(palette, i, 0, fall, 255); break;
      case 4: SetEntry(palette, i, a, 0, 255); break;
      default: SetEntry(palette, i, 255, 0, fall); break;
    }
  }
  return palette;
}

Palette ColormapPalette(FILE* colormap, const char* pathForMessages, const MessageSink& messages,
                        bool* heldNumber) {
  // Lines are read as "%d %d %d"; a number a line lacks keeps the line
  // before's value. Past the last line the last text read counts again. A
  // line shorter than six characters (line break included) ends the colour
  // data early: the last colour read then stands for the missing ones, and a
  // file that ends before its first colour gives the built-in palette. So
  // does a file that cannot be read (a folder): its colours are unknown.
  Colour colours[kColourCycle];
  Colour current;
  char line[kColormapLineChars + 1] = "";
  int read = 0;
  if (heldNumber != nullptr) *heldNumber = false;
  errno = 0;
  while (read < kColourCycle) {
    if (fgets(line, sizeof line, colormap) == nullptr) {
      if (ferror(colormap)) {
        ReportColormapProblem(messages, "Error: could not read colormap ", pathForMessages,
                              strerror(errno != 0 ? errno : EIO));
        return BuiltinPalette();
      }
      if (read == 0) line[0] = '\0';
    }
    if (strlen(line) < 6) break;
    if (ScanColour(line, current) > 0 && heldNumber != nullptr) *heldNumber = true;
    colours[read++] = current;
  }
  if (read == 0) {
    ReportColormapProblem(messages, "Error: no colours in colormap ", pathForMessages, nullptr);
    return BuiltinPalette();
  }
  for (int i = read; i < kColourCycle; ++i) colours[i] = colours[read - 1];

  Palette palette{};
  const Colour& last = colours[kColourCycle - 1];
  for (int entry = 0; entry < kPaletteEntries; ++entry) {
    const Colour& c = entry < kColourCycle ? colours[kColourCycle - 1 - entry] : last;
    SetEntry(palette, entry, c.red, c.green, c.blue);
  }
  return palette;
}

CycleColours ColoursOf(const Palette& palette) {
  CycleColours colours{};
  for (int i = 0; i < kColourCycle; ++i) {
    const uint8_t* e = &palette[static_cast<size_t>(i) * 4];  // blue, green, red
    colours[i] = Rgb{e[2], e[1], e[0]};
  }
  return colours;
}

Palette PaletteOf(const CycleColours& colours) {
  const Palette builtin = BuiltinPalette();
  if (colours == ColoursOf(builtin)) return builtin;
  Palette palette{};
  for (int entry = 0; entry < kPaletteEntries; ++entry) {
    const Rgb& c = colours[entry < kColourCycle ? entry : 0];
    SetEntry(palette, entry, c.red, c.green, c.blue);
  }
  return palette;
}
