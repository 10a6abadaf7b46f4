#include "console/rank.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/picture_rows.h"
#include "engine/picture_score.h"
#include "engine/picture_text.h"
#include "engine/png_picture.h"
#include "engine/png_reader.h"
#include "engine/regular_file.h"
#include "engine/whole_number.h"

namespace {

/// The Lyapunov exponent's text keyword, when a picture records one.
constexpr const char* kLyapunovKey = "Lyapunov";
/// What the Lyapunov column says for a picture without that text.
constexpr const char* kNoLyapunov = "-";

struct Ranked {
  double score = 0;
  std::string scoreText, lyapunov, code, path;
};

bool EndsInPng(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return end == ".png";
}

/// The files a path stands for: itself, or a folder's files ending in .png.
/// False (said on err) when it cannot be looked at.
bool FilesOf(const std::string& path, std::vector<std::string>& files, FILE* err) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) {
    files.push_back(path);
    return true;
  }
  std::vector<std::string> found;
  for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (EndsInPng(name) && it->is_regular_file(error)) found.push_back(it->path().string());
  }
  if (error) {
    fprintf(err, "ombrith: %s: %s - passed over\n", path.c_str(), error.message().c_str());
    return false;
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

/// The picture at path, or none when it is not one of ours (said on err).
/// hardFailure is set when the file could not be opened at all.
std::optional<Ranked> RankOf(const std::string& path, FILE* err, bool& hardFailure) {
  RegularFile file(path);
  FILE* in = file.ok() ? file.ReleaseToStream() : nullptr;
  if (in == nullptr) {
    fprintf(err, "ombrith: %s: %s - passed over\n", path.c_str(), file.error().c_str());
    hardFailure = true;
    return std::nullopt;
  }
  const PngTextResult png = ReadPicturePng(in);
  fclose(in);
  if (!png.ok) {
    fprintf(err, "ombrith: %s %s - not a picture of ours, passed over\n", path.c_str(), png.problem.c_str());
    return std::nullopt;
  }
  const PictureTextResult parsed = ParsePictureChunks(png.text);
  if (!parsed.text) {
    fprintf(err, "ombrith: %s %s - not a picture of ours, passed over\n", path.c_str(),
            parsed.problem.c_str());
    return std::nullopt;
  }
  const PictureText& text = *parsed.text;
  Ranked ranked;
  ranked.path = path;
  ranked.code = ExactLetters(text.set).value_or("");
  // A picture from before scores is rendered again: the score is of its
  // counts, which its pixels do not give back.
  ranked.scoreText = ScoreText(text.score ? *text.score : ScoreOfRender(text.set, RenderedGrid(text), RenderMachine{}));
  ranked.score = ParseDecimalNumber(ranked.scoreText).value_or(0);
  ranked.lyapunov = kNoLyapunov;
  for (const TextChunk& chunk : png.text) {
    if (chunk.first == kLyapunovKey) ranked.lyapunov = chunk.second;
  }
  return ranked;
}

}  // namespace

int RankPictures(const std::vector<std::string>& paths, FILE* out, FILE* err) {
  bool hardFailure = false;
  std::vector<std::string> files;
  for (const std::string& path : paths) hardFailure = !FilesOf(path, files, err) || hardFailure;
  std::vector<Ranked> ranked;
  for (const std::string& file : files) {
    if (std::optional<Ranked> one = RankOf(file, err, hardFailure)) ranked.push_back(std::move(*one));
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.score != b.score ? a.score > b.score : a.path < b.path;
  });
  for (const Ranked& r : ranked) {
    fprintf(out, "%s\t%s\t%s\t%s\n", r.scoreText.c_str(), r.lyapunov.c_str(), r.code.c_str(), r.path.c_str());
  }
  return hardFailure ? 1 : 0;
}
