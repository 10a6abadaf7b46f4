// The user's own folders, by the desktop's conventions: where drovik keeps
// its log (state) and its favourites (data).
#pragma once

#include <string>

/// The user's home folder: $HOME, or the password database's; empty when
/// neither is known.
std::string HomeFolder();

/// The folder variable names when it is an absolute path (relative ones are
/// to be ignored, by the conventions), else the home folder's underHome
/// (".local/share"); empty when neither is known.
std::string UserFolder(const char* variable, const char* underHome);

/// Creates the folders above path that are missing, for the user alone.
/// What cannot be created shows when the file below is opened.
void MakeFoldersAbove(const std::string& path);
