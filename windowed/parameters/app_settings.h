// drovik's own settings between sessions: a small text file of key=value
// lines in the user's configuration folder. Any window keeps its choices
// there under keys of its own; the file is read bounded and written whole,
// and a store keeps every other key, also those another window or another
// drovik stored since this one read the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A settings file is a few dozen short lines: a larger one is not ours and
/// is not read into memory.
constexpr size_t kMostAppSettingsBytes = 64 * 1024;

/// The settings file: $XDG_CONFIG_HOME/drovik/drovik.conf when that variable
/// is an absolute path, else ~/.config/drovik/drovik.conf; empty when neither
/// is known.
std::string AppSettingsPath();

/// The values of one settings file. Lines that are not key=value (blank
/// lines, comments) are kept as they are when the file is written again; of
/// a key given twice the last counts.
class AppSettings {
 public:
  /// The settings in text, a settings file's contents.
  static AppSettings FromText(std::string_view text);
  /// Reads the file at path. A missing file holds no values; a file that
  /// cannot be read (too large, not a regular file) holds none either, and
  /// says why in error().
  static AppSettings Read(const std::string& path);

  /// The value of key, when the file gives one.
  std::optional<std::string> Value(std::string_view key) const;
  /// A yes-or-no value ("1" or "0"); fallback when missing or anything else.
  bool Flag(std::string_view key, bool fallback) const;
  /// Sets key to value. A key is non-empty and holds no "=" or line end (a
  /// key that does not is passed over); a value is kept up to its first line
  /// end.
  void Set(std::string_view key, std::string_view value);

  /// The file's contents: the lines read, with the values set since.
  std::string Text() const;
  /// Why the file did not read; empty when it read or was missing.
  const std::string& error() const { return error_; }

 private:
  std::vector<std::string> lines_;
  std::string error_;
};

/// The text a flag is stored as.
inline std::string_view FlagText(bool on) { return on ? "1" : "0"; }

/// Stores values into the settings file at path: reads it again, so that
/// every other key stays as it now is, sets the values, and writes the file
/// whole, making its folders when missing. False when it could not be
/// written, or when the file there is not one this program reads (it is then
/// left alone).
bool StoreAppSettings(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& values);
