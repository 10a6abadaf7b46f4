#include "windowed/parameters/app_settings.h"

#include <sys/stat.h>

#include <cerrno>

#include "windowed/parameters/small_file.h"
#include "windowed/parameters/user_folders.h"
#include "windowed/parameters/whole_file.h"

namespace {

constexpr const char* kSettingsFile = "drovik/drovik.conf";

bool IsKey(std::string_view key) { return !key.empty() && key.find_first_of("=\r\n") == std::string_view::npos; }

/// The key of a key=value line; empty for any other line.
std::string_view KeyOf(std::string_view line) {
  const size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

}  // namespace

std::string AppSettingsPath() {
  const std::string folder = UserFolder("XDG_CONFIG_HOME", ".config");
  return folder.empty() ? "" : folder + "/" + kSettingsFile;
}

AppSettings AppSettings::FromText(std::string_view text) {
  AppSettings settings;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    settings.lines_.emplace_back(line);
    start = end + 1;
  }
  return settings;
}

AppSettings AppSettings::Read(const std::string& path) {
  struct stat info {};
  if (path.empty() || (lstat(path.c_str(), &info) != 0 && errno == ENOENT)) return {};
  const SmallFile file = ReadSmallFile(path, kMostAppSettingsBytes);
  if (!file.read) {
    AppSettings unread;
    unread.error_ = "Cannot read the settings " + path + ": " + file.error;
    return unread;
  }
  return FromText(file.text);
}

std::optional<std::string> AppSettings::Value(std::string_view key) const {
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (!key.empty() && KeyOf(*line) == key) return line->substr(key.size() + 1);
  }
  return std::nullopt;
}

bool AppSettings::Flag(std::string_view key, bool fallback) const {
  const std::optional<std::string> value = Value(key);
  if (value == FlagText(true)) return true;
  if (value == FlagText(false)) return false;
  return fallback;
}

void AppSettings::Set(std::string_view key, std::string_view value) {
  if (!IsKey(key)) return;
  value = value.substr(0, value.find_first_of("\r\n"));
  std::string line = std::string(key) + "=" + std::string(value);
  // The first line of the key takes the value; any later ones would
  // override it, so they go.
  bool placed = false;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (KeyOf(*it) != key) {
      ++it;
    } else if (!placed) {
      *it++ = line;
      placed = true;
    } else {
      it = lines_.erase(it);
    }
  }
  if (!placed) lines_.push_back(std::move(line));
}

std::string AppSettings::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

bool StoreAppSettings(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& values) {
  if (path.empty()) return false;
  AppSettings settings = AppSettings::Read(path);
  if (!settings.error().empty()) return false;
  for (const auto& [key, value] : values) settings.Set(key, value);
  MakeFoldersAbove(path);
  return WriteWholeFile(path, settings.Text());
}
