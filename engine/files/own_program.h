// Where the running program's own file lies, for the files installed beside
// it (a helper program, a web page's viewer).
#pragma once

#include <string>

/// The running program's file, from the kernel: not argv[0] nor PATH, which
/// the caller chooses. Empty when the kernel does not say.
std::string OwnProgramPath();

/// The folder of OwnProgramPath, without a trailing slash; empty when unknown.
std::string OwnProgramFolder();
