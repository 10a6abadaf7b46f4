// What a picture file says about the map it shows: a PNG of ours carries its
// map, view and size in text chunks; a bitmap names its map by the letter
// code of its file name, and its info file, when there is one, holds the
// view and size; any other image shows no map.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/picture/picture_text.h"

class WrittenMaps;

struct PictureInfo {
  enum class Kind {
    kMap,         ///< a picture of a map: it can be rendered again and zoomed
    kImage,       ///< an image that names no map: shown as it is
    kUnreadable,  ///< broken or unreadable: problem says why
  };
  Kind kind = Kind::kUnreadable;
  /// kMap: the map, view, size and colormap that render the picture;
  /// kImage: only its score, when a PNG of ours without a Map text has one.
  PictureText text;
  /// kMap: the twelve exact letters of the map; empty when it has none.
  std::string code;
  /// A bitmap's map comes from the letter code of its name, which rounds
  /// some coefficients down a step (-0.7 is written "E").
  bool codeFromName = false;
  /// A bitmap without an info block for it: the default view is assumed.
  bool viewAssumed = false;
  /// kUnreadable: why ("is cut off: ...", "cannot be opened - reason"); kImage:
  /// why no map is known, when it looked like one of ours.
  std::string problem;
};

/// Reads what the file at path says about itself. Reads a PNG whole (to know
/// it is sound), a bitmap's headers and the last info block for it; does not
/// decode other images (kImage means "not ours", not "readable"). Only a
/// regular file is read. A bitmap's name rounds its map: writtenMaps, when
/// not null, gives the exact one of a bitmap this program wrote. stop, when
/// given, is asked before each block read: once it says so, the file reads
/// as broken and the result is to be dropped.
PictureInfo ReadPictureInfo(const std::string& path, const WrittenMaps* writtenMaps,
                            const std::function<bool()>& stop = {});

/// The info block for a picture of width x height in the text of an info
/// file: the last one whose "Fractal Parameters" are code and whose size is
/// that, as a frame; none when there is no such block.
std::optional<PictureFrame> FrameFromInfoText(const std::string& text, const std::string& code, int32_t width,
                                              int32_t height);

/// The letter code a bitmap's file name holds: twelve letters A to Y (either
/// case) before ".bmp" (either case); empty when the name is no code name.
std::string CodeOfBitmapName(const std::string& fileName);

/// The text under a picture in the gallery, a line for each: its file name,
/// unless the map's exact code names the file; the code; the size, with what
/// is assumed about it. An unreadable one: its file name, and why.
std::string PictureCaption(const PictureInfo& info, const std::string& fileName);
