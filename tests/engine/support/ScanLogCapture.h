#pragma once
// Collects the engine's log lines of one test: the log goes to a fresh
// temporary folder and every line's bare text to a second log read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/support/modErrorHandler.h"
#include "platform/Text.h"

class ScanLogCapture {
 public:
  ScanLogCapture() {
    folder_ = std::filesystem::temp_directory_path() /
              ("fendrake-scan-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    auto& log = fendrake::EngineLog();
    log.Reset();
    log.SetFolder(folder_);
    log.SetSecondaryLogFile(platform::FromUtf8((folder_ / "second.log").string()));
  }
  ~ScanLogCapture() {
    fendrake::EngineLog().Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::vector<platform::Text> Lines() const {
    std::ifstream in(folder_ / "second.log", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<platform::Text> lines;
    for (const platform::Text& line : platform::Split(platform::FromUtf8(all.str()), U"\r\n")) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path folder_;
};
