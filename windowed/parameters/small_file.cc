#include "windowed/parameters/small_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/files/regular_file.h"

namespace {

SmallFile Refused(std::string error) {
  SmallFile refused;
  refused.error = std::move(error);
  return refused;
}

}  // namespace

SmallFile ReadSmallFile(const std::string& path, size_t maxBytes) {
  const RegularFile file(path);
  if (!file.ok()) return Refused(file.error());

  // One byte past the bound tells a file that is too large, whatever its
  // size said a moment ago.
  SmallFile result;
  char chunk[4096];
  while (result.text.size() <= maxBytes) {
    const size_t want = std::min(sizeof chunk, maxBytes + 1 - result.text.size());
    const ssize_t got = read(file.descriptor(), chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Refused(strerror(errno));
    if (got == 0) break;
    result.text.append(chunk, static_cast<size_t>(got));
  }
  if (result.text.size() > maxBytes) return Refused("Larger than " + std::to_string(maxBytes) + " bytes");
  result.read = true;
  return result;
}
