// Shared by the engine's tests: a fake front end, a fixture that gives
// each test fresh engine state in its own temporary folder, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/files/run_log.h"
#include "engine/finds/engine.h"
#include "engine/finds/hooks.h"
#include "engine/finds/run_state.h"
#include "engine/map/escape_dispatch.h"
#include "engine/map/settings.h"

/// A front end for tests: the screen is a string, the stop poll is counted
/// and answered by stopHook. Its hooks point back at it, so it must outlive
/// any engine they are handed to.
struct FakeFrontEnd {
  std::string screenText;                       ///< everything shown, in order
  std::function<void(const char*)> screenHook;  ///< also called with each text shown, when set
  std::function<bool()> stopHook;               ///< the stop poll's answer; false when unset
  long stopPolls = 0;                           ///< calls of the stop poll

  EngineHooks Hooks();
  /// Messages by settings' levels to the fake screen; no log.
  MessageSink Messages(const EngineSettings& settings);
};

/// Fresh engine state (console defaults, zero counters, closed log) answered
/// by a fake front end, and a new temporary working folder for each test.
/// Tests of the parts below the engine's run entries hand them settings,
/// state and Messages(); tests of the run entries use engine.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Messages by settings' levels to the fake screen; no log.
  MessageSink Messages() { return front.Messages(settings); }

  FakeFrontEnd front;
  std::string& screenText = front.screenText;
  std::function<bool()>& stopHook = front.stopHook;
  long& stopPolls = front.stopPolls;
  Engine engine{front.Hooks()};
  std::string folder_;
  EngineSettings settings;
  RunState state;

 private:
  std::string previous_;
};

/// Skips the test, saying why, when the processor cannot run kernel.
#define SKIP_UNLESS_SUPPORTED(kernel) \
  if (!KernelSupported(kernel))       \
  GTEST_SKIP() << "this processor has no " << KernelName(kernel) << " instructions"

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::string Sha256Hex(const std::string& bytes);

/// Hands a writer under test names in folder that stand for something other
/// than a regular file, and checks the rule every output keeps
/// (OutputFile): a pipe nobody reads and a socket refuse the bytes, a
/// character device (made with mknod, so only as root; the case is passed
/// over otherwise) is written in place or refused, and each stays what it
/// was, as do links to them; a link to a regular file stays a link and the
/// file behind it is replaced; and no part file is left behind.
/// write writes something of its own to the path it is given and says
/// whether it did.
void ExpectNothingReplacedThatIsNotARegularFile(const std::string& folder,
                                                const std::function<bool(const std::string& path)>& write);
