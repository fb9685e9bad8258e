#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testsupport {

// A fresh engine, a private user folder and captured log lines for each test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh engine and the game's statics as a new run has them, in the same user folder
  // and preference store: the next case of a table starts from where a new run would.
  void StartOver();
  // Runs n frames of the given frame time (1/120 s by default, the game's target).
  void Frames(int n, float dt = 1.0f / 120.0f);
  bool Logged(const std::string& fragment) const;
  bool LoggedError(const std::string& fragment) const;
  std::string UserFile(const std::string& name) const;
  // The names of the "<file>.corrupt-<time>" copies in the user folder, oldest first.
  std::vector<std::string> CorruptCopies(const std::string& file) const;

  engine::Engine* engine_ = nullptr;
  std::filesystem::path userFolder_;
  std::vector<std::string> logLines_;
  std::vector<std::string> errorLines_;
};

}  // namespace testsupport
