// Shared by the engine's tests: the two hooks as fakes, a fixture that gives
// each test fresh engine state in its own temporary folder, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/escape_dispatch.h"
#include "engine/hooks.h"
#include "engine/run_log.h"
#include "engine/run_state.h"
#include "engine/settings.h"

/// Everything the fake ScreenSink was handed, in order.
extern std::string screenText;
/// Called with each text the fake ScreenSink is handed, when set.
extern std::function<void(const char*)> screenHook;
/// What the fake StopRequested answers; counts its calls in stopPolls.
extern std::function<bool()> stopHook;
extern long stopPolls;

/// The fake hooks: ScreenSink appends to screenText and calls screenHook;
/// StopRequested counts the poll and asks stopHook.
EngineHooks FakeHooks();

/// Fresh engine state (console defaults, zero counters, closed log), the fake
/// hooks installed, and a new temporary working folder for each test. Tests
/// of the parts below the run entries hand them settings, state and
/// Messages(); tests of the run entries set the process-wide state.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Messages by settings' levels to the fake screen; no log.
  MessageSink Messages() const { return MessageSink{settings.screenLevel, settings.diskLevel, FakeHooks().ScreenSink, nullptr}; }

  std::string folder_;
  EngineSettings settings;
  RunState state;

 private:
  std::string previous_;
  std::optional<ScopedEngineHooks> hooks_;
};

/// Skips the test, saying why, when the processor cannot run kernel.
#define SKIP_UNLESS_SUPPORTED(kernel)                                                       \
  if (!KernelSupported(kernel))                                                             \
  GTEST_SKIP() << "this processor has no " << KernelName(kernel) << " instructions"

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::string Sha256Hex(const std::string& bytes);
