// --rank: the PNG pictures of this program in files and folders, best score
// first, one tab-separated line each.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/map/picture_record.h"

/// What "ombrith [/Sn] [--rescore] --rank FILE|FOLDER..." asks for: the
/// command line that has "--rank" after nothing but /Sn and --rescore.
struct RankRequest {
  std::vector<std::string> paths;  ///< every argument after --rank
  /// --rescore: render again, to score them, the pictures without a Score
  /// text; else they are listed with "-".
  bool rescore = false;
  int32_t screenLevel = 2;  ///< /Sn: progress at 1 and above
};

/// Prints to out a line "score<TAB>Lyapunov<TAB>code<TAB>file" for each
/// picture of ours among request.paths (a folder stands for its files ending
/// in .png, any case, by name), the highest score first, ties by file name.
/// Each picture's texts are read, its pixels passed over
/// (ReadPicturePngTexts), so a file costs a few reads however large a
/// picture it claims. The score is the picture's Score text; a picture
/// written before scores were shows "-", and comes last, unless
/// request.rescore renders it again to score it. The Lyapunov column is the
/// exponent its Lyapunov text gives, or "-". Every number is printed from
/// the number read, and the file's name is shown as PrintableText, so no
/// text of a file can add a column or a line. Progress goes to err at
/// screen level 1 and above; a file that is not a picture of ours, or
/// cannot be read, is named on err whatever the level and passed over.
/// Returns the exit status: 0, or 1 when a path named could not be read at
/// all.
int RankPictures(const RankRequest& request, FILE* out, FILE* err);

/// The files path stands for, added to files: itself, or a folder's files
/// ending in .png (any case), by name. False (said on err) when the folder
/// cannot be looked at.
bool PictureFilesOf(const std::string& path, std::vector<std::string>& files, FILE* err);

/// What the texts of the picture of ours at path say (its pixels passed
/// over), or none when it is not one of ours or cannot be read: said on err
/// as "ombrith: PATH ... - passed over", and hardFailure set when the file
/// could not be opened at all. Texts passed over are said on err too.
std::optional<PictureText> PictureTextsOf(const std::string& path, FILE* err, bool& hardFailure);
