// The console program's command line: options into EngineSettings, and the
// usage text for an option it does not know.
#pragma once

/// Reads the options after the program name into engineSettings. Returns
/// false when it met an unknown option and sent the usage text, or met
/// "--version" and printed the name and version to standard output: the
/// program then ends at once, before any log exists.
bool ParseCommandLine(int argc, const char* const* argv);

/// Sends the usage text, 27 level-1 messages.
void SendUsage();
