#pragma once
// Sends the engine log to a private folder for one test and reads it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake::testing {

class EngineLogCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("cartalune-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    EngineLog().Reset();
    EngineLog().SetFolder(folder_);
    EngineLog().SetClock([] { return std::tm{}; });
    SetExeName(platform::T("Cartalune"));
  }
  void TearDown() override {
    EngineLog().Reset();
    EngineLog().SetFolder({});
    EngineLog().SetClock({});
    std::filesystem::remove_all(folder_);
  }
  std::string LogText() const {
    return platform::ReadFileBytes(folder_ / "Cartalune.log").value_or("");
  }
  size_t LogLineCount() const {
    const std::string text = LogText();
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace fendrake::testing
