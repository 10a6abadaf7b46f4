// Shared by the engine's tests: the two hooks as fakes, a fixture that gives
// each test fresh engine state in its own temporary folder, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

/// Everything the fake ScreenSink was handed, in order.
extern std::string screenText;
/// Called with each text the fake ScreenSink is handed, when set.
extern std::function<void(const char*)> screenHook;
/// What the fake StopRequested answers; counts its calls in stopPolls.
extern std::function<bool()> stopHook;
extern long stopPolls;

/// Fresh engine state (console defaults, zero counters, closed log) and a
/// new temporary working folder for each test.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string folder_;

 private:
  std::string previous_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
std::string Sha256Hex(const std::string& bytes);
