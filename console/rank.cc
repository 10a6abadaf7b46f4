#include "console/rank.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

#include "engine/files/regular_file.h"
#include "engine/files/run_log.h"
#include "engine/files/text_encoding.h"
#include "engine/finds/renderer.h"
#include "engine/picture/picture_score.h"
#include "engine/picture/picture_text.h"
#include "engine/picture/png_reader.h"

namespace {

/// What the score and Lyapunov columns say for a picture without that number.
constexpr const char* kNone = "-";

struct Ranked {
  std::optional<double> score, lyapunov;
  std::string code, path;
  /// What renders it again, when it has no score; apart, as most have one.
  std::unique_ptr<PictureText> unscored;
};

bool EndsInPng(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return end == ".png";
}

/// "ombrith: PATHREST\n" on err, whatever the screen level: the path, a
/// text of the file system, as PrintableText shows it.
void SayPassedOver(FILE* err, const std::string& path, const std::string& rest) {
  fprintf(err, "ombrith: %s%s\n", PrintableText(path).c_str(), rest.c_str());
}

/// The picture at path, or none when it is not one of ours (said on err).
std::optional<Ranked> RankOf(const std::string& path, FILE* err, bool& hardFailure) {
  std::optional<PictureText> text = PictureTextsOf(path, err, hardFailure);
  if (!text) return std::nullopt;
  Ranked ranked;
  ranked.path = path;
  ranked.code = ExactLetters(text->set).value_or("");
  ranked.score = text->score;
  ranked.lyapunov = text->lyapunov;
  if (!ranked.score) ranked.unscored = std::make_unique<PictureText>(std::move(*text));
  return ranked;
}

/// "Reading 12 files: Each '.' is 10% Complete:....." on err, as a render
/// shows its rows, at screen level 1 and above.
class Progress {
 public:
  Progress(FILE* err, int32_t screenLevel)
      : messages_{screenLevel, 0, [err](const char* text) {
                    fputs(text, err);
                    fflush(err);
                  }} {}

  void Start(const std::string& what) const {
    messages_.Send((what + ": ").c_str(), kNormal);
    messages_.Send(kProgressHeader, kNormal);
  }
  /// A dot when step of steps is at a tenth of them.
  void Step(int64_t step, int64_t steps) const {
    if (ProgressDotAt(static_cast<int32_t>(std::min<int64_t>(step, INT32_MAX)),
                      static_cast<int32_t>(std::min<int64_t>(steps, INT32_MAX))))
      messages_.Send(".", kNormal);
  }
  void End() const { messages_.Send("\n", kNormal); }
  bool Shows() const { return messages_.Shows(kNormal); }
  void Line(const std::string& text) const { messages_.Send((text + "\n").c_str(), kNormal); }

 private:
  MessageSink messages_;
};

/// Reads every file, with progress, into ranked; texts passed over and
/// files that are not ours are said on err once the progress line is done,
/// so that no message cuts it.
std::vector<Ranked> ReadAll(const std::vector<std::string>& files, const Progress& progress, FILE* err,
                            bool& hardFailure) {
  std::vector<Ranked> ranked;
  progress.Start("Reading " + std::to_string(files.size()) + (files.size() == 1 ? " file" : " files"));
  char* said = nullptr;
  size_t saidLength = 0;
  FILE* held = progress.Shows() ? open_memstream(&said, &saidLength) : nullptr;
  for (size_t i = 0; i < files.size(); ++i) {
    progress.Step(static_cast<int64_t>(i), static_cast<int64_t>(files.size()));
    if (std::optional<Ranked> one = RankOf(files[i], held != nullptr ? held : err, hardFailure))
      ranked.push_back(std::move(*one));
  }
  progress.End();
  if (held != nullptr) {
    fclose(held);
    fwrite(said, 1, saidLength, err);
    free(said);
  }
  return ranked;
}

/// Renders again and scores each picture of ranked without a score, with
/// progress; one that does not fit in memory keeps "-" and is said on err.
void ScoreAgain(std::vector<Ranked>& ranked, const Progress& progress, FILE* err) {
  const auto unscored = std::count_if(ranked.begin(), ranked.end(), [](const Ranked& r) { return !r.score; });
  int64_t done = 0;
  for (Ranked& r : ranked) {
    if (r.score) continue;
    ++done;
    const PictureFrame& frame = r.unscored->frame;
    progress.Start("Scoring " + PrintableText(r.path) + " again at " + std::to_string(frame.width) + " x " +
                   std::to_string(frame.height) + " (" + std::to_string(done) + " of " +
                   std::to_string(unscored) + ")");
    try {
      r.score = ScoreOfPicture(*r.unscored, RenderMachine{}, [&](int32_t row, int32_t height) {
        progress.Step(row, height);
        return true;
      });
      progress.End();
    } catch (const std::bad_alloc&) {
      progress.End();
      SayPassedOver(err, r.path, ": no memory to render it again - its score is left out");
    }
  }
}

}  // namespace

bool PictureFilesOf(const std::string& path, std::vector<std::string>& files, FILE* err) {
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
    SayPassedOver(err, path, ": " + error.message() + " - passed over");
    return false;
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

std::optional<PictureText> PictureTextsOf(const std::string& path, FILE* err, bool& hardFailure) {
  RegularFile file(path);
  FILE* in = file.ok() ? file.ReleaseToStream() : nullptr;
  if (in == nullptr) {
    SayPassedOver(err, path, ": " + file.error() + " - passed over");
    hardFailure = true;
    return std::nullopt;
  }
  const PngTextResult png = ReadPicturePngTexts(in);
  fclose(in);
  if (!png.ok) {
    SayPassedOver(err, path, " " + png.problem + " - not a picture of ours, passed over");
    return std::nullopt;
  }
  PictureTextResult parsed = ParsePictureChunks(png.text);
  if (!parsed.text) {
    SayPassedOver(err, path, " " + parsed.problem + " - not a picture of ours, passed over");
    return std::nullopt;
  }
  for (const std::string& warning : parsed.warnings) SayPassedOver(err, path, ": " + warning);
  return std::move(parsed.text);
}

int RankPictures(const RankRequest& request, FILE* out, FILE* err) {
  const Progress progress(err, request.screenLevel);
  bool hardFailure = false;
  std::vector<std::string> files;
  for (const std::string& path : request.paths) hardFailure = !PictureFilesOf(path, files, err) || hardFailure;
  std::vector<Ranked> ranked = ReadAll(files, progress, err, hardFailure);
  if (request.rescore) ScoreAgain(ranked, progress, err);
  const auto unscored = std::count_if(ranked.begin(), ranked.end(), [](const Ranked& r) { return !r.score; });
  if (unscored > 0 && !request.rescore)
    progress.Line(std::to_string(unscored) + (unscored == 1 ? " picture" : " pictures") +
                  " without a Score text listed last with \"-\" (--rescore scores " +
                  (unscored == 1 ? "it by rendering it" : "them by rendering them") + " again)");
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return ListedBefore(a.score, a.path, b.score, b.path);
  });
  for (const Ranked& r : ranked) {
    fprintf(out, "%s\t%s\t%s\t%s\n", r.score ? ScoreText(*r.score).c_str() : kNone,
            r.lyapunov ? LyapunovText(*r.lyapunov).c_str() : kNone, r.code.c_str(), PrintableText(r.path).c_str());
  }
  return hardFailure ? 1 : 0;
}
