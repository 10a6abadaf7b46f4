// Puts the terminal back before the program dies of a signal that the key
// watch does not handle itself.
#pragma once

/// Installs handlers for the signals whose default action ends the program
/// and that can reach it in ordinary use: Ctrl-\ (SIGQUIT), a closed pipe on
/// standard output (SIGPIPE), a file size limit (SIGXFSZ), a CPU limit
/// (SIGXCPU), alarms and the user signals. Each handler restores the terminal
/// and then ends the program by the same signal, as if it were unhandled.
void InstallTerminalGuard();
