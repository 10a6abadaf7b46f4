// Parameter-set files (".kvp"): the form's eighteen values as text, one a
// line, in an order of their own. Pure text handling, no widgets, so that it
// can be tested and fuzzed alone.
#pragma once

#include <string>
#include <string_view>

#include "windowed/parameters/form_values.h"

/// Items in a parameter-set file.
constexpr int kParameterSetItems = 18;

/// Most bytes a parameter-set file may hold. A real one holds a few hundred
/// (three text lines of a few hundred characters at most); a file past this
/// is something else, and is refused without being read into memory.
constexpr size_t kParameterSetMaxBytes = 64 * 1024;

/// The file text of form: bottom, left, right and top bound ("%g"); info,
/// Matlab, random and limit box, disk and screen level index, maximum number;
/// output file; output-to-file box, height, width; specific fractal; colormap
/// box; colormap file. Each item on its own line ended by "\n". A text holding
/// a line end is written up to it, so that the file keeps its 18 lines.
std::string FormatParameterSet(const FormValues& form);

/// Reads file text into form and returns how many items were read. A number
/// skips white space (line ends too) and takes the longest prefix that forms a
/// number of its kind; a text takes the rest of the current line, or the next
/// line when that rest is empty, kept up to its field's size. "\r\n" and "\n"
/// both end a line. Reading stops at the first item that does not read (a
/// non-number, a number out of range, the end of the text): that item and
/// those after it keep the values form held.
int ParseParameterSet(std::string_view text, FormValues& form);

/// Writes form to path, whole or not at all (WriteWholeFile): a save that
/// fails leaves the file there was. False when not every byte reaches it.
bool WriteParameterSetFile(const std::string& path, const FormValues& form);

/// Reads path into form by ParseParameterSet. False, form unchanged and the
/// reason in *reason (when given), when the file cannot be opened or read, is
/// not a regular file, is larger than kParameterSetMaxBytes, or holds no
/// parameter set: not one item reads (a picture, an empty file). A file whose
/// first items read loads them, whatever follows.
bool ReadParameterSetFile(const std::string& path, FormValues& form, std::string* reason = nullptr);
