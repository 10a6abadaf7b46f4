// --rank: the PNG pictures of this program in files and folders, best score
// first, one tab-separated line each.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

/// Prints to out a line "score<TAB>Lyapunov<TAB>code<TAB>file" for each
/// picture of ours among paths (a folder stands for its files ending in
/// .png, any case, by name), the highest score first, ties by file name.
/// The score is the picture's Score text; a picture written before scores
/// were is rendered again at its size and scored. The Lyapunov column is
/// its Lyapunov text, or "-". A file that is not a picture of ours, or
/// cannot be read, is named on err and passed over. Returns the exit
/// status: 0, or 1 when a path named could not be read at all.
int RankPictures(const std::vector<std::string>& paths, FILE* out, FILE* err);
