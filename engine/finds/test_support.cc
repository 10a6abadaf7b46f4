/*
 * Gives the engine's tests a front end made of strings and counters, a temporary working folder,
 * file helpers and a check of how writers treat special files. Engine output enters through the
 * hooks, which record it before passing it to a test's own hook. Pictures land in the temporary
 * folder, where tests read them back or compare digests. The working folder belongs to the whole
 * process, so tests using the fixture cannot share a process in parallel.
 */
#include "engine/finds/test_support.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

EngineHooks FakeFrontEnd::Hooks() {
  EngineHooks hooks;
  // The text is stored before screenHook runs, so a hook that searches screenText already finds
  // the newest message.
  hooks.ScreenSink = [this](const char* text) {
    screenText += text;
    if (screenHook) screenHook(text);
  };
  // The count goes up before stopHook is asked, so a hook testing stopPolls == 5 answers true at
  // the fifth poll itself.
  hooks.StopRequested = [this] {
    ++stopPolls;
    return stopHook ? stopHook() : false;
  };
  return hooks;
}

// Takes its sink from Hooks(), so these messages also land in screenText and reach screenHook.
MessageSink FakeFrontEnd::Messages(const EngineSettings& settings) {
  return MessageSink{settings.screenLevel, settings.diskLevel, Hooks().ScreenSink, nullptr};
}

void EngineTest::SetUp() {
  // mkdtemp writes the folder's unique name over the X's, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/engine_test_XXXXXX";
  folder_ = mkdtemp(pattern);
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
}

void EngineTest::TearDown() {
  // Step out of the folder before deleting it, so that the process is not left in a working folder
  // that no longer exists.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(folder_);
}

// A file that cannot be opened reads as an empty string, just like an empty file; use FileExists
// where the difference matters.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces earlier contents. The temporary stream closes at the end of the statement, so the bytes
// can be read back at once; a failure is not reported.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Follows links, so a link whose target is gone counts as absent.
bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string Sha256Hex(const std::string& bytes) {
  // FIPS 180-4, written out plainly: tests compare against published digests.
  static const uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string m = bytes;
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  // Padding is one 0x80 byte, zeros up to 56 modulo 64, then the bit length in 8 bytes, high byte
  // first. A 3-byte message fills one block (3 + 1 + 52 + 8 = 64); a 56-byte one has no room left
  // for the length and takes two.
  m.push_back(static_cast<char>(0x80));
  while (m.size() % 64 != 56) m.push_back('\0');
  for (int i = 7; i >= 0; --i) m.push_back(static_cast<char>(bits >> (8 * i)));
  // n must lie between 1 and 31, since a shift by 32 is undefined.
  auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  for (size_t block = 0; block < m.size(); block += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      // Read as unsigned, because a plain char of 0x80 or more could be negative and spill ones
      // into the higher bytes of the word.
      const auto* p = reinterpret_cast<const unsigned char*>(&m[block + 4 * i]);
      w[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The shift runs from the last variable back to the first, so each takes its neighbour's old
      // value; t1 and t2 were computed from the old values too.
      hh = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
  }
  char hex[65];
  // Each call writes 8 digits and a terminator, which the next call overwrites; the last one fills
  // the 65th byte.
  for (int i = 0; i < 8; ++i) snprintf(hex + 8 * i, 9, "%08x", h[i]);
  return hex;
}

namespace {

// Looks at the link itself, not its target. The 0 for a missing path matches none of the file
// types compared below.
mode_t LinkMode(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

/// A socket bound to path, left open until the test ends; -1 when none.
int BoundSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path needs room for its terminating zero, which the zeroed address supplies.
  if (path.size() >= sizeof address.sun_path) return -1;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  // bind is what creates the socket's file; nothing listens on it.
  if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// Sets up the special files, lets write loose on each name in turn, then compares types and
// contents with what was there before. The ASSERT checks return from this function only, so the
// calling test goes on after them.
void ExpectNothingReplacedThatIsNotARegularFile(const std::string& folder,
                                                const std::function<bool(const std::string& path)>& write) {
  const std::string fifo = folder + "/fifo.out", device = folder + "/device.out",
                    socketName = folder + "/sock.out";
  // Nobody opens the reading end, so a writer that opened this pipe in the ordinary blocking way
  // would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int socketFd = BoundSocket(socketName);
  ASSERT_GE(socketFd, 0);
  // The numbers of /dev/null: writes to it go nowhere.
  const bool haveDevice = geteuid() == 0 && mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (!haveDevice)
    std::cerr << "[ note ] no character device of the test's own (mknod needs root): case passed over\n";
  const std::string file = folder + "/file.out";
  WriteFile(file, "the file behind the link");
  struct Case {
    std::string name, points;     ///< the name handed over; what it is a link to (empty: none)
    mode_t kind;                  ///< what it is, or its target is, and stays
    std::optional<bool> written;  ///< whether the writer succeeds; none: either (in place or refused)
  };
  std::vector<Case> cases = {
      {fifo, "", S_IFIFO, false},
      {folder + "/to-fifo.out", fifo, S_IFIFO, false},
      {socketName, "", S_IFSOCK, false},
      {folder + "/to-file.out", file, S_IFREG, true},
  };
  if (haveDevice) {
    cases.push_back({device, "", S_IFCHR, std::nullopt});
    cases.push_back({folder + "/to-device.out", device, S_IFCHR, std::nullopt});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.points.empty()) {
      // Made just before its case runs; the target already exists by then.
      ASSERT_EQ(symlink(c.points.c_str(), c.name.c_str()), 0);
    }
    const bool written = write(c.name);
    // Asks whether an outcome is prescribed at all, not whether it is true: a prescribed false is
    // checked as well.
    if (c.written) {
      EXPECT_EQ(written, *c.written);
    }
    // For a link the type is checked on its target, as LinkMode would otherwise report the link.
    const std::string behind = c.points.empty() ? c.name : c.points;
    EXPECT_EQ(LinkMode(behind) & S_IFMT, c.kind) << "must stay what it was";
    if (!c.points.empty()) {
      EXPECT_TRUE(S_ISLNK(LinkMode(c.name))) << "a link stays a link";
    }
    if (c.kind == S_IFREG) {
      // Holds only if write puts down something other than this text.
      EXPECT_NE(ReadFile(behind), "the file behind the link") << "the file behind is replaced";
    }
  }
  close(socketFd);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}
