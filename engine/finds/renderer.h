// Renders one coefficient set into a picture of the settings' output kind
// (a bitmap, a PNG or a text matrix), with an optional info file, progress
// dots and the elapsed time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/files/append_file.h"
#include "engine/files/run_log.h"
#include "engine/finds/run_state.h"
#include "engine/map/palette_entries.h"
#include "engine/map/quadratic_map.h"
#include "engine/map/settings.h"
#include "engine/picture/picture_text.h"

/// Bitmap pixel bytes gathered before a write.
constexpr size_t kPixelBufferSize = 65536;

/// What one render left: whether the picture is whole on disk, and the escape
/// count of the last pixel computed (the top row's last), once the rows got
/// that far.
struct RenderResult {
  bool written = false;
  bool belowScore = false;  ///< rendered whole, but dropped for its score
  int32_t failed = 0;       ///< files of it that could not be written: picture, values, info file
  std::optional<int32_t> lastCount;
};

/// Where a picture comes from, as its PNG records it, and who hears of it
/// once it is complete.
struct PictureOrigin {
  std::string software = "ombrith";  ///< the program that made it, with its version
  std::optional<uint32_t> seed;      ///< the random run's seed; none for a specific run
  /// Told each picture whole on disk, with what it shows.
  std::function<void(const char* name, const PictureText& text)> written;
};

/// What a picture of set made by these settings in palette says about
/// itself (its PNG's texts).
PictureText PictureTextOf(const EngineSettings& settings, const CoefficientSet& set, const PictureOrigin& origin,
                          const Palette& palette);
/// Renders set as the settings say (view, size, bitmap or matrix, info file,
/// colormap, file name, kernel and threads), sending its messages to
/// messages. A picture whose file cannot be written is reported, removed and
/// not counted as written.
RenderResult RenderPicture(const EngineSettings& settings, const CoefficientSet& set,
                           const MessageSink& messages, const PictureOrigin& origin = {});

/// settings with the view framed on set's slow region (FramedView), for a
/// run with autoFrame.
EngineSettings FramedSettings(const EngineSettings& settings, const CoefficientSet& set);

/// Renders state's current set (in the view FramedSettings gives, when the
/// settings ask for autoFrame), adds 1 to its fractalCount once the file is
/// complete on disk (or to its belowScoreCount when it was dropped for its
/// score), adds the files that could not be written to its failedCount and
/// leaves its iterationCount at the last pixel's escape count. With the
/// settings' least score, says after each find scored how many of those were
/// kept.
/// True when the picture was written.
bool RenderFractal(const EngineSettings& settings, const MessageSink& messages, RunState& state,
                   const PictureOrigin& origin = {});

/// True when every file a render of set by these settings makes (the
/// picture, its info file and raw values when asked) is a regular file on
/// disk under its name. Each is written beside its name and renamed in
/// whole, so a name that is there holds a whole file: a sharded run tried
/// again passes over the finds it has.
bool FindOnDisk(const EngineSettings& settings, const CoefficientSet& set);

/// Appends the set's info block to its info file. False (reported) when it
/// cannot be written. mark, when given, records where the file stood before.
bool WriteInfoFile(const EngineSettings& settings, const CoefficientSet& set, const MessageSink& messages,
                   AppendMark* mark = nullptr);

/// Empty when the settings' picture can be stored as their output kind;
/// else why not, as a text without a line end ("a bitmap of W x H pixels is
/// larger than ...").
std::string PictureSizeProblem(const EngineSettings& settings);

/// The line a render's progress dots follow, one at each tenth of its rows.
inline constexpr const char* kProgressHeader = "Each '.' is 10%% Complete:";

/// True when row r gets a progress dot: rows that are multiples of a tenth
/// of the height, and every row of a picture less than 10 rows high.
bool ProgressDotAt(int32_t row, int32_t height);
