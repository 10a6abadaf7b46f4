// Writing a small file so that it is on disk whole or not at all: the bytes
// go to a new file beside it, which then takes the name in one step. A save
// that fails (a full disk) leaves the file that was there as it was.
#pragma once

#include <string>

/// Replaces the file at path with bytes. A link is followed, so the file it
/// points at is replaced and the link stays; a replaced file keeps its
/// permissions, a new one gets those the process's umask gives. A path that
/// names something other than a regular file (a device such as /dev/null) is
/// written in place. False, with nothing changed, when the bytes cannot all
/// be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
