// Where drovik keeps its run log. Beside the program, where its users have
// always found it; but an installed program lies in a folder the user cannot
// write (/usr/local/bin), and there the log goes to the user's state folder,
// where the desktop's conventions put a program's logs.
#pragma once

#include <string>

/// The log's file name, wherever it lies.
constexpr const char* kLogFileName = "OmbrithLog.txt";

/// The log's path for a program in programFolder: kLogFileName there when
/// the log can be written there (the folder can take a new file, or the log
/// exists and can be appended to). Otherwise kLogFileName in "drovik" under
/// the user's state folder: $XDG_STATE_HOME when that is an absolute path,
/// else ~/.local/state; the folders missing on the way are created, for the
/// user alone (0700). When they cannot be, the path is given all the same and
/// the run goes on without a log, as with any log that cannot be opened.
std::string LogPathFor(const std::string& programFolder);

/// The user's state folder by the rule above, without creating it; empty
/// when neither $XDG_STATE_HOME nor a home folder is known.
std::string UserStateFolder();
