// Writing a small file so that it is on disk whole or not at all, by the
// rule every output of the programs follows (OutputFile): the bytes go to a
// new file beside it, which then takes the name in one step. A save that
// fails (a full disk) leaves the file that was there as it was.
#pragma once

#include <functional>
#include <string>

/// Replaces the file at path with bytes. A link is followed, so the file it
/// points at is replaced and the link stays; a replaced file keeps its
/// permissions, a new one gets those the process's umask gives. A path that
/// names something other than a regular file (a device such as /dev/null, a
/// pipe) is written in place, never replaced. False, with nothing changed,
/// when the bytes cannot all be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

/// The same for a file written by write, which gets the open descriptor and
/// returns false when it could not write everything (or was stopped): then
/// nothing is changed.
bool WriteWholeFileWith(const std::string& path, const std::function<bool(int fd)>& write);
