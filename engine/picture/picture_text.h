// What a PNG of ours says about itself: the exact map, the view, the size,
// the colormap and its colours, the smoothing, the seed and a command line
// that renders it again, as PNG text chunks; and the reading of them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/map/escape.h"
#include "engine/map/picture_record.h"
#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"

/// Keywords of our text chunks.
inline constexpr const char* kMapKey = "Map";
/// The twelve coefficients themselves (CoefficientsText), for any map.
inline constexpr const char* kCoefficientsKey = "Coefficients";
inline constexpr const char* kViewKey = "View";
inline constexpr const char* kSizeKey = "Size";
inline constexpr const char* kColormapKey = "Colormap";
inline constexpr const char* kPaletteKey = "Palette";
inline constexpr const char* kSmoothingKey = "Smoothing";
inline constexpr const char* kColouringKey = "Colouring";
inline constexpr const char* kSeedKey = "Seed";
inline constexpr const char* kLyapunovKey = "Lyapunov";
inline constexpr const char* kSoftwareKey = "Software";
inline constexpr const char* kCommentKey = "Comment";
/// Written after the pixels, once they are all scored (engine/picture/picture_score).
inline constexpr const char* kScoreKey = "Score";

/// One text chunk: keyword and text.
using TextChunk = std::pair<std::string, std::string>;

/// The twelve letters "M" + k of a set whose coefficients are all k x 0.1
/// (as drawn or decoded): decoding them gives the very same doubles. None for
/// a set with another value, or whose letters would not be printable ASCII
/// other than space (a code such a set came from cannot be typed or kept).
std::optional<std::string> ExactLetters(const CoefficientSet& set);

/// A map's twelve coefficients as one text: each the shortest decimal that
/// reads back to the same double, separated by commas with no space,
/// "0.1,-0.2,0.30000000000000004,...". The Coefficients text, a keyframe's
/// map and --coefficients all write a map that has no code this way.
std::string CoefficientsText(const CoefficientSet& set);

/// The map a coefficients text gives: exactly twelve finite decimal numbers
/// separated by commas, each read to the nearest double; none otherwise.
std::optional<CoefficientSet> ParseCoefficientsText(const std::string& text);

/// The text chunks of a picture, in the order they are written: Map (when the
/// set has exact letters), Coefficients (when text.coefficientsText), View, Size, Colormap (when not built in), Palette
/// (when known), Colouring (when not the default cycle 1 0), Smoothing (when
/// smoothed), Seed (when from a random run), Lyapunov (the set's
/// LyapunovExponent as LyapunovText writes it),
/// Software and Comment, a whole command line that renders the same pixels.
/// The View holds the bounds as they were given, an infinite one or a NaN
/// included, so that it reads back to the same picture.
std::vector<TextChunk> PictureChunks(const PictureText& text);

/// A Palette text: 120 groups of six lowercase hex digits "rrggbb", entry 0
/// first, separated by single spaces.
std::string PaletteText(const CycleColours& colours);

/// The colours of a Palette text (hex digits of either case); none when it
/// is not 120 groups "rrggbb" separated by single spaces.
std::optional<CycleColours> ParsePaletteText(const std::string& text);

/// A Lyapunov text: the exponent as its shortest decimal, "-inf" where a
/// Jacobian sent the tangent vector to zero, "nan" where it is not defined.
std::string LyapunovText(double exponent);

/// The number a Score text gives: a decimal number from 0 to 100; none for
/// any other text.
std::optional<double> ParseScore(const std::string& text);

/// word as one shell argument: as it is when nothing in it is special, else
/// in single quotes (a quote inside written as '\'').
std::string ShellWord(const std::string& word);

/// The command line that renders the picture's pixels again:
/// "ombrith --png /FCODE /Bl,r,t,b /Xw,h" (--coefficients a0,...,a11 in
/// place of /FCODE for a set without exact letters, when
/// text.coefficientsText; else none for such a set) with "/C PATH", "--palette NAME",
/// "--aa N" and the colouring options when they apply; arguments the shell would split or expand are quoted.
std::string RenderCommand(const PictureText& text);

/// The view as the /B option gives it: "/B-1.5,2.5,1,-2", each number read
/// back to the very same double.
std::string ViewOption(const PictureFrame& frame);

/// The map, view, size and colormap that a picture's text chunks give, or
/// the problem with them ("has no Map text", "View text \"1,2,3\" needs four
/// numbers", ...). Palette, smoothing, seed, score and software are taken
/// when present; one of the first four that does not read is passed over
/// with a warning, as the map can be rendered without it. Unknown chunks are
/// ignored.
struct PictureTextResult {
  std::optional<PictureText> text;
  std::string problem;
  /// One line each, for texts passed over: "Seed text \"x\" is not ...".
  std::vector<std::string> warnings;
};
PictureTextResult ParsePictureChunks(const std::vector<TextChunk>& chunks);
