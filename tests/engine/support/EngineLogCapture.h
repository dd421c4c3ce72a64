#pragma once
// Sends the engine log to a private folder for one test and reads it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"
#include "tests/ScratchFolder.h"

namespace fendrake::testing {

class EngineLogCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineLog().Reset();
    EngineLog().SetFolder(scratch_.Path());
    EngineLog().SetClock([] { return std::tm{}; });
    SetExeName(platform::T("Cartalune"));
  }
  void TearDown() override {
    EngineLog().Reset();
    EngineLog().SetFolder({});
    EngineLog().SetClock({});
  }
  std::string LogText() const {
    return platform::ReadFileBytes(scratch_ / "Cartalune.log").value_or("");
  }
  // The texts of the lines written so far, without their time stamps.
  std::vector<platform::Text> LogLines() const {
    std::vector<platform::Text> lines;
    for (const platform::Text& line : platform::Split(platform::FromUtf8(LogText()), U"\r\n")) {
      if (line.size() > kStampLength) lines.push_back(line.substr(kStampLength));
    }
    return lines;
  }
  void ClearLog() { std::filesystem::remove(scratch_ / "Cartalune.log"); }
  size_t LogLineCount() const {
    const std::string text = LogText();
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
  }

 private:
  static constexpr size_t kStampLength = 19;  // "MM/DD/YY HH:NN:SS, "
  ScratchFolder scratch_{"log"};
};

}  // namespace fendrake::testing
