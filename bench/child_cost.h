// What one run of a program costs, measured from outside as a user would:
// wall time, processor time and peak memory of the child process.
#pragma once

#include <string>
#include <vector>

struct ChildCost {
  bool ok = false;            ///< the child ran and ended with status 0
  double seconds = 0;         ///< wall time
  double cpuSeconds = 0;      ///< user and system time, all its threads
  double peakMegabytes = 0;   ///< its largest resident size
};

/// Runs args (args[0] a path) in folder with standard input and output on
/// /dev/null, and waits for it.
ChildCost RunChild(std::vector<std::string> args, const std::string& folder);

/// A new empty folder under /tmp named for prefix; empty when none could be made.
std::string NewBenchFolder(const std::string& prefix);
